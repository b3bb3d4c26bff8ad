#pragma once

// Asks "Permanently delete …?" before Recently Deleted is emptied.
class EmptyTrashConfirmation {
public:
    virtual ~EmptyTrashConfirmation() = default;
    // True for "Delete".
    [[nodiscard]] virtual bool confirmEmptyTrash(int count) = 0;
};
