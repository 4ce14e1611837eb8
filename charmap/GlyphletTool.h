#pragma once

#include "CopyAs.h"
#include "Tool.h"

#include <array>


class Extras;
class GlyphletPanel;
class QAction;
class QMenu;

// The character map: the codes 32 to 255 of a chosen font, picked into a selection string
// and copied to the clipboard.
class GlyphletTool : public Tool {
public:

    QString title() const override { return QStringLiteral("Glyphlet"); }
    QIcon icon() const override;
    QString openCaption() const override { return QStringLiteral("Open"); }
    QString splashHint() const override
    {
        return QStringLiteral("Click on the icon the the Start Bar to open Glyphlet");
    }

    void addMenuItems(MainMenu &menu, Extras &extras) override;
    QueryForm *createPanel(Extras &extras) override;
    void SetMenuMode(bool trayMode) override;
    void focusAfterShow() override;
    void hideCompanionWindows() override;
    bool hotKeyDialogIsModal() const override { return true; }

    GlyphletPanel *panel() const { return m_panel; }

    QAction *mnuCopy = nullptr;
    // Copy as: Characters, Code points, HTML, Escapes; the last one chosen is remembered.
    QMenu *mnuCopyAsMenu = nullptr;
    QAction *mnuCopyAsRoot = nullptr;
    std::array<QAction *, 4> mnuCopyAs{};
    // Recent: the last characters picked, newest first.
    QMenu *mnuRecentMenu = nullptr;
    QAction *mnuRecentRoot = nullptr;
    QAction *mnuFont = nullptr;
    QAction *mnuShowNames = nullptr;

private:
    void fillRecentMenu();

    Extras *m_extras = nullptr;
    GlyphletPanel *m_panel = nullptr; // lives until the program ends
};
