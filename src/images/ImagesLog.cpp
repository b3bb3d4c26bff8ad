/*
 * Defines the logging category that the image code's warnings go through.
 */
#include "images/ImagesLog.h"

Q_LOGGING_CATEGORY(lcImages, "skylatch.images")
