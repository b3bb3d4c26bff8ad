#pragma once

// Asks before Recently Deleted is emptied; true for "Delete".
bool confirmEmptyTrash(int count);
