#pragma once

#include "common/FontDescriptor.h"
#include "common/TextColor.h"

// The shared text vocabulary of every note.

// The system font at 14 pt, regular weight.
inline FontDescriptor defaultNoteFont()
{
    return FontDescriptor::system(14.0);
}

inline TextColor inkColor()
{
    return TextColor::named(TextColor::Name::Ink);
}

inline TextColor doneInkColor()
{
    return TextColor::named(TextColor::Name::DoneInk);
}

inline TextColor codeBackgroundColor()
{
    return TextColor::named(TextColor::Name::CodeBackground);
}
