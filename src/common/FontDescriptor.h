#pragma once

#include <QString>

// What a font is, independent of the fonts installed: resolved to a QFont
// only by view code, so stored and computed text stays display-free.
struct FontDescriptor {
    enum class Design {
        System, // the desktop's proportional UI face
        Rounded, // system face, rounded design
        Serif, // system face, serif design
        Monospaced, // system face, monospaced design
        Named, // a face named by `family`
    };

    Design design = Design::System;
    QString family; // only for Design::Named
    double pointSize = 14.0;
    bool bold = false;
    bool italic = false;

    static FontDescriptor system(double size, bool bold = false);
    static FontDescriptor monospaced(double size, bool bold = false);
    static FontDescriptor named(const QString& family, double size, bool bold = false);

    FontDescriptor withSize(double size) const;
    FontDescriptor withBold(bool on) const;
    FontDescriptor withItalic(bool on) const;

    // The monospace symbolic trait.
    bool isMonospaced() const { return design == Design::Monospaced; }

    friend bool operator==(const FontDescriptor&, const FontDescriptor&) = default;
};
