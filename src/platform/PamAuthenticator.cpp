/*
 * Checks the current user's password against PAM and works out which service file PAM should use.
 * verify() moves the password to a worker thread and runs authenticate() there, which opens a
 * transaction through startPam(), lets converse() answer PAM's prompts and closes the transaction
 * again. isAvailable() opens and closes a transaction without authenticating. startPam() asks
 * configDirectory() whether PAM finds the service file itself or has to be given a folder, so the
 * lookup helpers decide where each transaction reads its rules.
 */
#include "platform/PamAuthenticator.h"

#include "platform/PlatformLog.h"
#include "platform/SecureErase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <security/pam_appl.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Handed to PAM as an untyped pointer and read back in converse(). It only borrows both arrays, so
// they have to outlive the PAM handle.
struct Conversation {
    const QByteArray* user;
    const QByteArray* password;
};

// The answer is a C string, so PAM reads it up to the first zero byte. Empty input still gives an
// allocated "" and not null, which lets converse() take null to mean that memory ran out.
char* copyForPam(const QByteArray& bytes)
{
    // PAM frees the answers with free().
    char* copy = static_cast<char*>(std::malloc(std::size_t(bytes.size()) + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    copy[bytes.size()] = '\0';
    return copy;
}

int converse(int count, const pam_message** messages, pam_response** responses, void* data)
{
    // Rejects counts that would make the array size below meaningless: a negative int turns huge
    // once cast to size_t.
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    const auto* conversation = static_cast<const Conversation*>(data);
    // calloc leaves each resp null and each resp_retcode 0, which is already the right answer for
    // messages that are not prompts.
    auto* answers
        = static_cast<pam_response*>(std::calloc(std::size_t(count), sizeof(pam_response)));
    if (answers == nullptr) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF: answers[i].resp = copyForPam(*conversation->password); break;
        case PAM_PROMPT_ECHO_ON: answers[i].resp = copyForPam(*conversation->user); break;
        default: break; // information and error texts need no answer
        }
        const bool prompt = messages[i]->msg_style == PAM_PROMPT_ECHO_OFF
            || messages[i]->msg_style == PAM_PROMPT_ECHO_ON;
        // On an error PAM does not take over the array, so it is released here. Entry i itself
        // holds nothing, hence the loop stops before it.
        if (prompt && answers[i].resp == nullptr) {
            for (int j = 0; j < i; ++j) {
                if (answers[j].resp != nullptr) {
                    // Earlier answers may hold the password, so they are overwritten while the
                    // terminating zero still gives their length.
                    explicit_bzero(answers[j].resp, std::strlen(answers[j].resp));
                    std::free(answers[j].resp);
                }
            }
            std::free(answers);
            return PAM_BUF_ERR;
        }
    }
    *responses = answers;
    return PAM_SUCCESS;
}

const QStringList& pamOwnDirectories()
{
    static const QStringList directories { QStringLiteral("/etc/pam.d"),
        QStringLiteral("/usr/lib/pam.d") };
    return directories;
}

// The caller ends the handle with pam_end() whenever it is not null, also after a failure. What
// the data pointer in `conv` refers to has to stay alive until then.
int startPam(
    const QString& service, const QByteArray& user, const pam_conv* conv, pam_handle_t** handle)
{
    const QByteArray name = service.toUtf8();
    const QString directory = PamAuthenticator::configDirectory(service);
    // The encoded folder name is a temporary that lives until the whole expression ends, so its
    // pointer holds for the call.
    const int started = directory.isEmpty()
        ? pam_start(name.constData(), user.constData(), conv, handle)
        : pam_start_confdir(name.constData(), user.constData(), conv,
            QFile::encodeName(directory).constData(), handle);
    if (started != PAM_SUCCESS) {
        qCWarning(lcLock) << "PAM cannot start service" << service << "from"
                          << (directory.isEmpty() ? QStringLiteral("its own folders") : directory)
                          << pam_strerror(*handle, started);
    }
    return started;
}

} // namespace

PamAuthenticator::PamAuthenticator(QString service, QObject* parent)
    : Authenticator(parent), m_service(std::move(service))
{
    const QString directory = configDirectory(m_service);
    qCDebug(lcLock) << "PAM service" << m_service << "from"
                    << (directory.isEmpty() ? QStringLiteral("PAM's own folders") : directory);
}

QStringList PamAuthenticator::serviceDirectories()
{
    // The order counts: configDirectory() and defaultServiceName() both stop at the first folder
    // that has the file.
    QStringList directories = pamOwnDirectories();
#ifdef SKYLATCH_PREFIX_FROM_BINDIR
    // Where `cmake --install` put the file for the prefix this copy runs from.
    if (QCoreApplication::instance()) {
        directories.append(
            installedDirectory(QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/'
                                   + QStringLiteral(SKYLATCH_PREFIX_FROM_BINDIR)),
                QStringLiteral(SKYLATCH_SYSCONFDIR)));
    }
#endif
    // For the prefix /usr with "etc" the appended folder is /etc/pam.d again. The first occurrence
    // stays, so PAM's own order is kept.
    directories.removeDuplicates();
    return directories;
}

// An absolute sysconfdir makes the prefix irrelevant. Otherwise /usr with "etc" becomes
// /etc/pam.d, while /usr/local with "etc" becomes /usr/local/etc/pam.d.
QString PamAuthenticator::installedDirectory(const QString& prefix, const QString& sysconfdir)
{
    // As the install script places it (cmake/InstallPamService.cmake).
    if (QDir::isAbsolutePath(sysconfdir)) return QDir::cleanPath(sysconfdir + u"/pam.d");
    const QString root = prefix == u"/usr" || prefix == u"/" ? QString() : prefix;
    return QDir::cleanPath(root + u'/' + sysconfdir + u"/pam.d");
}

// Empty has two meanings: the first match lies in a folder PAM reads anyway, or no folder has the
// file. In both cases startPam() uses plain pam_start() and leaves the search to PAM.
QString PamAuthenticator::configDirectory(const QString& service, const QStringList& directories)
{
    for (const QString& directory : directories) {
        if (!QFileInfo(directory + u'/' + service).isFile()) continue;
        return pamOwnDirectories().contains(directory) ? QString() : directory;
    }
    return {};
}

QString PamAuthenticator::defaultServiceName(const QStringList& directories)
{
    for (const QString& directory : directories) {
        if (QFileInfo(directory + u'/' + installedServiceName()).isFile())
            return installedServiceName();
    }
    return fallbackServiceName();
}

// Surrounding blanks are dropped, so " login " gives "login"; a blank setting or one such as "a/b"
// gives the default.
QString PamAuthenticator::serviceName(const QString& configured)
{
    const QString name = configured.trimmed();
    // A service name is a file name in the PAM directory, never a path.
    if (!name.isEmpty() && !name.contains(u'/')) return name;
    return defaultServiceName();
}

QByteArray PamAuthenticator::currentUserName()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() returns -1 when it knows no limit, hence the fixed size.
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r() can succeed without finding an entry, so `found` is checked too. Callers treat
    // the empty result as an unknown user.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    // pw_name points into `buffer`, so the name is copied before the buffer goes away.
    return QByteArray(found->pw_name);
}

bool PamAuthenticator::isAvailable() const
{
    const QByteArray user = currentUserName();
    if (user.isEmpty()) {
        qCWarning(lcLock) << "cannot look up the name of user" << getuid();
        return false;
    }
    // No password is needed, because converse() reads it only for a prompt and pam_authenticate()
    // is not called here.
    Conversation conversation { &user, nullptr };
    const pam_conv conv { converse, &conversation };
    pam_handle_t* handle = nullptr;
    const int started = startPam(m_service, user, &conv, &handle);
    if (handle != nullptr) pam_end(handle, started);
    return started == PAM_SUCCESS;
}

bool PamAuthenticator::authenticate(
    const QString& service, const QByteArray& user, QByteArray& password)
{
    Conversation conversation { &user, &password };
    const pam_conv conv { converse, &conversation };
    pam_handle_t* handle = nullptr;
    int result = startPam(service, user, &conv, &handle);
    if (result == PAM_SUCCESS) {
        result = pam_authenticate(handle, 0);
        // A wrong password is the user's to see; anything else is ours.
        if (result != PAM_SUCCESS && result != PAM_AUTH_ERR)
            qCWarning(lcLock) << "PAM service" << service
                              << "failed:" << pam_strerror(handle, result);
    }
    // pam_end() takes the last status, and it has to come before the erase below: until the handle
    // is closed, the conversation still points at the password.
    if (handle != nullptr) pam_end(handle, result);
    secureErase(password);
    return result == PAM_SUCCESS;
}

void PamAuthenticator::verify(QByteArray password, Verified done)
{
    const QByteArray user = currentUserName();
    // The password and the result are shared with the worker, so they outlive both this call and
    // this object if it is destroyed while PAM is still busy.
    auto secret = std::make_shared<QByteArray>(std::move(password));
    auto success = std::make_shared<bool>(false);
    // The lambda captures copies and not `this`, which may be gone by the time it runs. With an
    // empty user name authenticate() is skipped, and the erase in the lambda is then what wipes
    // the password.
    QThread* worker = QThread::create([service = m_service, user, secret, success] {
        *success = !user.isEmpty() && authenticate(service, user, *secret);
        secureErase(*secret);
    });
    // `finished` comes from the worker; with this object as context the
    // answer is queued to our thread and dropped once we are gone.
    connect(worker, &QThread::finished, this, [done = std::move(done), success] {
        if (done) done(*success);
    });
    // The worker has no parent, so it can finish after this object is gone and then removes
    // itself.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}
