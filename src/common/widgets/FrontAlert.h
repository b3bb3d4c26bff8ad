#pragma once

class QMessageBox;

// Alerts that answer something the user just did. Our pins and notes stay
// above other windows, so an ordinary dialog would open beneath them; these
// open above all of them and take the keyboard.
namespace FrontAlert {

// Runs `box` modally in front; returns what QDialog::exec() returns.
int exec(QMessageBox& box);

} // namespace FrontAlert
