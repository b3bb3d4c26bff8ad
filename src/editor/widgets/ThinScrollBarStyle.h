#pragma once

#include <QProxyStyle>

class QPainterPath;

// The editor's slim scroller on the paper: a rounded handle in the text's
// ink at a quarter strength, no arrows and no track, on a bar 6 pixels wide;
// nothing at all while there is nothing to scroll.
// Everything else (hints, hit tests, polish) is the application's style.
// One object serves every editor, so no note pays for a style sheet.
class ThinScrollBarStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // The application's one instance, made on first use.
    static ThinScrollBarStyle& shared();

    int pixelMetric(
        PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
        SubControl subControl, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        QPainter* painter, const QWidget* widget) const override;

    // The handle's colour on a view whose text has `ink`.
    static QColor handleColor(const QColor& ink);

private:
    explicit ThinScrollBarStyle(QObject* parent);
    static QPainterPath handlePath(const QRect& handle);
};
