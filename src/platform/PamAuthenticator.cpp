#include "platform/PamAuthenticator.h"

#include "platform/SecureErase.h"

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

struct Conversation {
    const QByteArray* user;
    const QByteArray* password;
};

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
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    const auto* conversation = static_cast<const Conversation*>(data);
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
        if (prompt && answers[i].resp == nullptr) {
            for (int j = 0; j < i; ++j) {
                if (answers[j].resp != nullptr) {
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

} // namespace

PamAuthenticator::PamAuthenticator(QString service, QObject* parent)
    : Authenticator(parent), m_service(std::move(service))
{ }

QStringList PamAuthenticator::serviceDirectories()
{
    return { QStringLiteral("/etc/pam.d"), QStringLiteral("/usr/lib/pam.d") };
}

QString PamAuthenticator::defaultServiceName(const QStringList& directories)
{
    for (const QString& directory : directories) {
        if (QFileInfo(directory + u'/' + installedServiceName()).isFile())
            return installedServiceName();
    }
    return fallbackServiceName();
}

QString PamAuthenticator::serviceName(const QSettings& settings)
{
    const QString configured = settings.value(settingsKey()).toString().trimmed();
    // A service name is a file name in the PAM directory, never a path.
    if (!configured.isEmpty() && !configured.contains(u'/')) return configured;
    return defaultServiceName();
}

QByteArray PamAuthenticator::currentUserName()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return QByteArray(found->pw_name);
}

bool PamAuthenticator::isAvailable() const
{
    const QByteArray user = currentUserName();
    if (user.isEmpty()) return false;
    const QByteArray service = m_service.toUtf8();
    Conversation conversation { &user, nullptr };
    const pam_conv conv { converse, &conversation };
    pam_handle_t* handle = nullptr;
    const int started = pam_start(service.constData(), user.constData(), &conv, &handle);
    if (handle != nullptr) pam_end(handle, started);
    return started == PAM_SUCCESS;
}

bool PamAuthenticator::authenticate(
    const QString& service, const QByteArray& user, QByteArray& password)
{
    const QByteArray serviceName = service.toUtf8();
    Conversation conversation { &user, &password };
    const pam_conv conv { converse, &conversation };
    pam_handle_t* handle = nullptr;
    int result = pam_start(serviceName.constData(), user.constData(), &conv, &handle);
    if (result == PAM_SUCCESS) result = pam_authenticate(handle, 0);
    if (handle != nullptr) pam_end(handle, result);
    secureErase(password);
    return result == PAM_SUCCESS;
}

void PamAuthenticator::verify(QByteArray password, std::function<void(bool)> done)
{
    const QByteArray user = currentUserName();
    auto secret = std::make_shared<QByteArray>(std::move(password));
    auto success = std::make_shared<bool>(false);
    QThread* worker = QThread::create([service = m_service, user, secret, success] {
        *success = !user.isEmpty() && authenticate(service, user, *secret);
        secureErase(*secret);
    });
    // `finished` comes from the worker; with this object as context the
    // answer is queued to our thread and dropped once we are gone.
    connect(worker, &QThread::finished, this, [done = std::move(done), success] {
        if (done) done(*success);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}
