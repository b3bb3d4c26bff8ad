#pragma once

#include "common/FontDescriptor.h"
#include "richtext/TextAttributes.h"

// Font and colour, nothing else: `defaultNoteFont` and `inkColor`.
TextAttributes plainAttributes();

// Bold system font (28 pt for level <= 1, 22 for 2, 18 deeper) in ink.
TextAttributes headingAttributes(int level);

// Monospaced system font at max(9, size - 1), ink, code background.
TextAttributes codeAttributes(double size);

// Code is marked by a background colour, whatever its colour.
bool isCodeStyled(const TextAttributes& attributes);

// The size ladder 11, 12, 14, 16, 18, 22, 28, 36.
double nextLargerFontSize(double size);
double nextSmallerFontSize(double size);
FontDescriptor nextLargerFont(const FontDescriptor& font);
FontDescriptor nextSmallerFont(const FontDescriptor& font);
