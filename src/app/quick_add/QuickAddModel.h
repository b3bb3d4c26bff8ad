#pragma once

#include <QObject>
#include <QString>

// What the Quick Add panel shows: the text being typed and how many notes
// Alt+Return saved since the panel was shown.
class QuickAddModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickAddModel)
public:
    using QObject::QObject;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    int savedCount() const { return m_savedCount; }
    void setSavedCount(int count);

    // The text without white space and line breaks at either end.
    QString trimmedText() const { return m_text.trimmed(); }

Q_SIGNALS:
    void textChanged(const QString& text);
    void savedCountChanged(int count);

private:
    QString m_text;
    int m_savedCount = 0;
};
