#pragma once

#include "app/EmptyTrashConfirmation.h"

// The question as a warning dialog.
class EmptyTrashAlert final : public EmptyTrashConfirmation {
public:
    [[nodiscard]] bool confirmEmptyTrash(int count) override;
};
