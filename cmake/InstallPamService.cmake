# Run by `cmake --install`: places the PAM service file by the prefix given
# then, not the one the build was configured with. System prefixes keep their
# configuration in /etc, where PAM reads it; any other prefix keeps it under
# itself, where the program hands it to PAM.
#   SKYLATCH_PAM_FILE      the file to install
#   SKYLATCH_SYSCONFDIR    CMAKE_INSTALL_SYSCONFDIR as configured
if(IS_ABSOLUTE "${SKYLATCH_SYSCONFDIR}")
  set(sysconfdir "${SKYLATCH_SYSCONFDIR}")
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR CMAKE_INSTALL_PREFIX STREQUAL "/")
  set(sysconfdir "/${SKYLATCH_SYSCONFDIR}")
else()
  set(sysconfdir "${CMAKE_INSTALL_PREFIX}/${SKYLATCH_SYSCONFDIR}")
endif()
# file(INSTALL) puts $DESTDIR in front and records the file in the manifest.
file(INSTALL DESTINATION "${sysconfdir}/pam.d" TYPE FILE FILES "${SKYLATCH_PAM_FILE}")
