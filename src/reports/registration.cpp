/*
 * Adds the report windows' commands to the main window's report menu, each behind the reports
 * right. Each command opens its window as a modal dialog, which is destroyed when the command's
 * handler returns.
 */
#include "registration.h"

#include "data/rights.h"

#include <memory>
#include "u_r_GunSonTime.h"
#include "u_r_GunSonu.h"
#include "u_r_Garson.h"
#include "u_r_Hazirlik.h"
#include "u_r_GelirGider.h"
#include "u_r_LOG.h"
#include "u_r_SatisAnaliz.h"

namespace sv::reports {

using windowkit::CommandContext;
using windowkit::Place;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    // "Rapor", for a user with the reports right
    auto report = [&commands](const char* id, int order, const char* caption, auto make, bool separatorBefore = false) {
        commands.add({.surface = Surface::MainWindow, .id = QLatin1String(id), .place = Place::MainReportMenu,
                      .order = order, .caption = QString::fromUtf8(caption), .right = data::Right::Rapor,
                      .separatorBefore = separatorBefore},
                     [make](const CommandContext& c) {
                         auto window = make(c);
                         window->exec();
                     });
    };
    // The order values run from 10 to 60 in steps of ten, then 80 for the logs, which alone get a
    // separator before them.
    report(command::EndOfDay, 10, "Gün Sonu Analiz",
           [](const CommandContext& c) { return std::make_unique<Tr_GunSonu>(c.dm, c.work, c.parent); });
    report(command::EndOfDayTimes, 20, "Gün Sonu Analiz (Saat)",
           [](const CommandContext& c) { return std::make_unique<Tr_GunSonTime>(c.dm, c.work, c.parent); });
    report(command::SalesAnalysis, 30, "Satış Analiz (Gruplu)",
           [](const CommandContext& c) { return std::make_unique<Tr_SatisAnaliz>(c.dm, c.work, c.parent); });
    report(command::IncomeExpense, 40, "İşletme Analiz (Özet)",
           [](const CommandContext& c) { return std::make_unique<Tr_GelirGider>(c.dm, c.work, c.parent); });
    report(command::Waiters, 50, "Garson Analiz",
           [](const CommandContext& c) { return std::make_unique<Tr_Garson>(c.dm, c.work, c.parent); });
    report(command::Preparation, 60, "Hazırlama Süreleri",
           [](const CommandContext& c) { return std::make_unique<Tr_Hazirlik>(c.dm, c.work, c.parent); });
    report(command::Logs, 80, "Detaylı Log Raporları [Degisim, iptal, silinen]",
           [](const CommandContext& c) { return std::make_unique<Tr_LOG>(c.dm, c.work, c.parent); }, true);
}

}  // namespace sv::reports
