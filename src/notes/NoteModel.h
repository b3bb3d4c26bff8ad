#pragma once

#include "common/Clock.h"
#include "notes/LinkedApp.h"
#include "notes/NoteRecord.h"
#include "notes/NoteSnapshot.h"
#include "notes/PageAnimations.h"
#include "richtext/NoteFontStyle.h"
#include "richtext/RichText.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// The live state of one open note. Writing an announcing field emits
// aboutToChange() first, even when the value does not change; the silent
// fields (pageColors, contentRevision, expiryStart, expandedHeight, frame)
// change without a word. Pages change only through the page operations.
class NoteModel final : public QObject {
    Q_OBJECT

public:
    NoteModel(const QUuid& id, const RichText& content, int colorIndex, const QString& customTitle,
        const QRectF& frame, bool isCollapsed, std::optional<double> expandedHeight, bool isPinned,
        QObject* parent = nullptr);
    // A saved note; the peel-away urgency window restarts at `clock`'s now.
    explicit NoteModel(
        const NoteRecord& record, const Clock& clock = Clock::system(), QObject* parent = nullptr);

    // A new empty page in the plain attributes.
    static RichText emptyPage();

    QUuid id() const { return m_id; }
    const RichText& content() const { return m_content; }
    void setContent(const RichText& value)
    {
        m_announcingContent = true;
        Q_EMIT aboutToChange();
        m_announcingContent = false;
        m_content = value;
        if (m_pageIndex < m_savedPages.size()) m_savedPages[m_pageIndex].reset();
    }
    const QList<RichText>& pages() const { return m_pages; }
    const QList<int>& pageColors() const { return m_pageColors; }
    int pageIndex() const { return m_pageIndex; }
    int contentRevision() const { return m_contentRevision; }
    // Counts announced changes other than setContent (the editor's own
    // writes): a view that shows the text itself redraws nothing else
    // while this and displayTitle() stay the same.
    int stateRevision() const { return m_stateRevision; }
    // While aboutToChange() is under way: whether it announces the text of
    // the page shown alone, which the editor writes back on every key.
    bool isAnnouncingContent() const { return m_announcingContent; }

    std::optional<QDateTime> expiresAt() const;
    void setExpiresAt(const std::optional<QDateTime>& value)
    {
        announce(m_expiresAt, std::optional<StoredDate>(value));
    }
    std::optional<QDateTime> expiryStart() const { return m_expiryStart; }
    void setExpiryStart(const std::optional<QDateTime>& value) { m_expiryStart = value; }
    double peelUrgency() const { return m_peelUrgency; }
    void setPeelUrgency(double value) { announce(m_peelUrgency, value); }
    const std::optional<PageTurn>& pageTurn() const { return m_pageTurn; }
    void setPageTurn(const std::optional<PageTurn>& value) { announce(m_pageTurn, value); }
    const std::optional<PeelOff>& peelOff() const { return m_peelOff; }
    void setPeelOff(const std::optional<PeelOff>& value) { announce(m_peelOff, value); }
    QString customTitle() const { return m_customTitle; }
    void setCustomTitle(const QString& value) { announce(m_customTitle, value); }
    int colorIndex() const { return m_colorIndex; }
    void setColorIndex(int value) { announce(m_colorIndex, value); }
    std::optional<int> previewColorIndex() const { return m_previewColorIndex; }
    void setPreviewColorIndex(std::optional<int> value) { announce(m_previewColorIndex, value); }
    bool isCollapsed() const { return m_isCollapsed; }
    void setCollapsed(bool value) { announce(m_isCollapsed, value); }
    std::optional<double> expandedHeight() const { return m_expandedHeight; }
    void setExpandedHeight(std::optional<double> value) { m_expandedHeight = value; }
    bool isPinned() const { return m_isPinned; }
    void setPinned(bool value) { announce(m_isPinned, value); }
    NoteFontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(NoteFontStyle value) { announce(m_fontStyle, value); }
    bool isPrivate() const { return m_isPrivate; }
    void setPrivate(bool value) { announce(m_isPrivate, value); }
    bool isLocked() const { return m_isLocked; }
    void setLocked(bool value) { announce(m_isLocked, value); }
    bool isUnlocked() const { return m_isUnlocked; }
    void setUnlocked(bool value) { announce(m_isUnlocked, value); }
    const std::optional<LinkedApp>& linkedApp() const { return m_linkedApp; }
    void setLinkedApp(const std::optional<LinkedApp>& value) { announce(m_linkedApp, value); }
    bool isHiddenFromCapture() const { return m_isHiddenFromCapture; }
    void setHiddenFromCapture(bool value) { announce(m_isHiddenFromCapture, value); }
    bool isEditingTitle() const { return m_isEditingTitle; }
    void setEditingTitle(bool value) { announce(m_isEditingTitle, value); }
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& value) { m_frame = value; }

    // The snapshot that is saved and put into Recently Deleted.
    NoteRecord record() const;
    // The same, with the pages' conversion left to whoever reads the record.
    NoteSnapshot snapshot() const;

    bool hasCustomTitle() const;
    // First non-empty line of the page shown, 40 characters at most.
    QString automaticTitle() const;
    QString title() const;
    // What windows, menus and notifications show; never the text of a note
    // that is locked and not opened.
    QString displayTitle() const;
    bool isEmpty() const;

    // `pages` and `pageColors` with the possibly stale slot of the page shown
    // replaced by `content` and `colorIndex`.
    QList<RichText> pagesWithCurrent() const;
    QList<int> pageColorsWithCurrent() const;
    int colorIndexForPage(int page) const;

    // Repairs an empty page list, a short or long colour list and an index
    // outside the pages.
    void setPages(QList<RichText> pages, std::optional<QList<int>> colors, int index);
    void goToPage(int index);
    void insertPageAfterCurrent();
    // Returns the page removed.
    RichText removeCurrentPage();
    // Swaps the page shown with the one `offset` away; the editor keeps it.
    void movePage(int offset);
    // Appends a page made from Markdown; the page shown stays.
    void addPage(const QString& markdown, std::optional<int> colorIndex = std::nullopt);

Q_SIGNALS:
    // Emitted before an announcing field is written; observers may read
    // every field (the old value of the one being written).
    void aboutToChange();

private:
    template <typename T> void announce(T& field, const T& value)
    {
        Q_EMIT aboutToChange();
        field = value;
        ++m_stateRevision;
    }
    // Callers pass an index valid for both lists.
    void applyPages(const QList<RichText>& pages, const QList<int>& colors, int index);

    // The stored form of each page, reused by record() until the page
    // changes: writing RTF costs far more than the rest of a snapshot.
    // Entries are dropped after the write that changes their page, so a
    // record taken while observers are told of a change is not kept.
    std::shared_ptr<const DeferredPageRecord> savedPage(
        qsizetype index, const RichText& page) const;
    void forgetSavedPages() { m_savedPages.clear(); }

    mutable QList<std::shared_ptr<const DeferredPageRecord>> m_savedPages;
    const QUuid m_id;
    RichText m_content;
    QList<RichText> m_pages;
    QList<int> m_pageColors;
    int m_pageIndex = 0;
    int m_contentRevision = 0;
    int m_stateRevision = 0;
    bool m_announcingContent = false;
    // As read, so a saved date keeps its fraction.
    std::optional<StoredDate> m_expiresAt;
    std::optional<QDateTime> m_expiryStart;
    double m_peelUrgency = 0.0;
    std::optional<PageTurn> m_pageTurn;
    std::optional<PeelOff> m_peelOff;
    QString m_customTitle;
    int m_colorIndex = 0;
    std::optional<int> m_previewColorIndex;
    bool m_isCollapsed = false;
    std::optional<double> m_expandedHeight;
    bool m_isPinned = true;
    NoteFontStyle m_fontStyle = NoteFontStyle::Standard;
    bool m_isPrivate = false;
    bool m_isLocked = false;
    bool m_isUnlocked = false;
    std::optional<LinkedApp> m_linkedApp;
    bool m_isHiddenFromCapture = false;
    bool m_isEditingTitle = false;
    QRectF m_frame;
};
