// The start pane: recent cases, the example case, a new case, help, and the
// "Show at startup" box.
#pragma once

#include "platform/UnitComp_TaskPane.h"

#include <QLabel>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QMenu;
class QVBoxLayout;

namespace lintara {

class TForm_Main;
class TNotifyLinkClient;

// A clickable line of the start pane.
class TPaneLink;

class TForm_RecentCases : public TTaskPane {
public:
    TForm_RecentCases(TForm_Main &main, QWidget *parent = nullptr);
    ~TForm_RecentCases() override;

    bool ShowAtStartup() const;
    void SetShowAtStartup(bool on);
    // Rebuilds the "Open a case" section from the recent list.
    void RebuildRecent();

    // The items of the "Open a case" section: texts and hints (paths); the last is "More cases...".
    QStringList RecentTexts() const;
    QStringList RecentHints() const;
    // The context menu of the section for the item (null: none).
    QMenu *SectionMenu(TPaneLink *item);
    TPaneLink *RecentItem(int index) const;
    TPaneLink *MoreCasesItem() const { return m_moreCases; }

    QCheckBox *Check_ShowAtStartup;

private:
    TPaneLink *AddLink(QVBoxLayout *layout, const QString &text, const QString &hint, std::function<void()> onClick);
    void ShowSectionMenu(TPaneLink *item, const QPoint &globalPos);
    TForm_Main &m_main;
    QWidget *m_recentSection;
    QVBoxLayout *m_recentLayout;
    TPaneLink *m_moreCases;
    TPaneLink *m_example;
    QMenu *m_sectionMenu;
    TPaneLink *m_menuItem = nullptr;
    std::unique_ptr<TNotifyLinkClient> m_recentClient;
};

class TPaneLink : public QLabel {
public:
    TPaneLink(const QString &text, const QString &hint, std::function<void()> onClick, QWidget *parent);
    void Click();
    std::function<void(const QPoint &)> OnContextMenu;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::function<void()> m_onClick;
};

} // namespace lintara
