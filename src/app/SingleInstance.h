#pragma once

#include <QString>

// One Skylatch per user session: the first start owns a name on the session
// bus (where the automation interface lives too); later starts find it
// taken.
namespace SingleInstance {

enum class Claim { Owned, TakenByAnother, NoSessionBus };

inline const QString kBusName = QStringLiteral("app.skylatch");

Claim claim(const QString& busName = kBusName);

} // namespace SingleInstance
