// The help window: the manual's pages with its contents, index and search,
// and F1, which opens the page of the window or pane in focus.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QUrl;

namespace lintara {

class THelpManual;

class TForm_HelpBrowser : public QWidget {
    Q_OBJECT

public:
    // Throws when the manual cannot be read.
    explicit TForm_HelpBrowser(QWidget *parent = nullptr);
    ~TForm_HelpBrowser() override;

    // Shows "Page.html" or "Page.html#anchor"; an unknown place shows the overview.
    void ShowTarget(const std::string &target);
    // The page shown, and its anchor after '#' when one was asked for.
    std::string CurrentTarget() const;
    const THelpManual &Manual() const { return *m_manual; }

    QTabWidget *Tabs;
    QTreeWidget *Tree_Contents;
    QLineEdit *Edit_Index;
    QListWidget *List_Index;
    QLineEdit *Edit_Search;
    QPushButton *Button_Search;
    QListWidget *List_Search;
    QTextBrowser *Browser;
    QToolButton *Button_Back;
    QToolButton *Button_Forward;
    QToolButton *Button_Home;

private:
    void FillContents();
    void FillIndex(const QString &filter);
    void RunSearch();
    void LinkClicked(const QUrl &url);
    void SelectInContents(const QUrl &source);

    std::unique_ptr<THelpManual> m_manual;
};

// The help window for a place in the manual: the one window of the program,
// or, while a modal dialog is up, one of its own that the dialog does not block.
// Null (and an error said naming the folder) when the manual cannot be read.
TForm_HelpBrowser *ShowHelpWindow(const std::string &target);
// The program's help window, when one is open.
TForm_HelpBrowser *CurrentHelpWindow();

// The manual's anchor for a widget: the class name of the nearest window, pane
// or control, from the widget outwards, that the manual describes
// ("TForm_AdvancedSearch"); the main window's page when none is.
std::string HelpTargetForWidget(const THelpManual &manual, const QWidget *widget);

// Makes the help window the help's viewer and F1 open the page of the window in focus.
void InstallHelp();
// Undoes InstallHelp (tests) and closes the help window.
void UninstallHelp();

} // namespace lintara
