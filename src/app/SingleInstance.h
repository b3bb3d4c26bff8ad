#pragma once

#include <QString>

// One Skylatch per user session: the first start owns a name on the session
// bus (where the automation interface lives too, see AutomationBus); later
// starts find it taken.
namespace SingleInstance {

enum class Claim { Owned, TakenByAnother, NoSessionBus };

inline const QString kBusName = QStringLiteral("app.skylatch");

} // namespace SingleInstance
