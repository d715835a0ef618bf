/*
 * Builds, shows and drives a TL_Adisyon panel on the workstation and data module that Terminal
 * provides.
 */
#include "panelterminal.h"

#include <QAbstractButton>
#include <QtTest>

namespace sv::test {

PanelTerminal::~PanelTerminal()
{
    // Destroys the panel before the base class's members, so it never outlives the data module it
    // was built on.
    panel.reset();
}

TL_Adisyon& PanelTerminal::buildPanel(const windowkit::CommandRegistry* commands)
{
    // Drops any earlier panel first, so two panels never work on the same data module at once.
    panel.reset();
    panel = std::make_unique<TL_Adisyon>(dm(), work, w.folder(), nullptr, commands);
    panel->resize(1280, 900);
    panel->show();
    panel->FormShow();
    if (!panel->built())
        QTest::qFail("the panel was not built", __FILE__, __LINE__);
    return *panel;
}

void PanelTerminal::click(const QString& name)
{
    // With no panel built, the lookup is skipped and reported as a missing button.
    auto* b = panel ? panel->findChild<QAbstractButton*>(name) : nullptr;
    if (!b) {
        QTest::qFail(qPrintable(QStringLiteral("no button %1 on the panel").arg(name)), __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace sv::test
