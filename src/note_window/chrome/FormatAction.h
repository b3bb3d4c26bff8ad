#pragma once

// What a button of the format toolbar asks the editor to do.
enum class FormatAction { Bold, Italic, Strikethrough, Checklist, Bullets, Image };
