/*
 * A minimal Tool for framework tests. Each createPanel call returns a new QueryForm titled Testlet
 * that the caller then owns, and the public fields let a test count companion hides and choose
 * whether the hot-key dialog is modal.
 */
#pragma once

#include "Extras.h"
#include "QueryForm.h"
#include "Tool.h"

// The smallest tool: a plain panel under the title "Testlet", for tests of the framework.
class TestTool : public Tool {
public:
    QString title() const override { return QStringLiteral("Testlet"); }
    QIcon icon() const override { return {}; }
    QString splashHint() const override { return {}; }
    void addMenuItems(MainMenu &, Extras &) override {}
    QueryForm *createPanel(Extras &) override
    {
        auto *panel = new QueryForm;
        panel->setWindowTitle(title());
        panel->resizeTwips(3000, 2000);
        return panel;
    }
    void SetMenuMode(bool) override {}
    void hideCompanionWindows() override { ++companionHides; }
    bool hotKeyDialogIsModal() const override { return modal; }

    int companionHides = 0;
    bool modal = false;
};
