// TL_Adisyon: the table panel. Every table as a large coloured button, the menu's groups and
// products as buttons, the selected table's check with its lines, and the commands on it.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "orderentry.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/touchbutton.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "windowkit/commands.h"

class TF_Wait;

namespace sv::tables {

// Positions of equal buttons laid out in reading order (rows, wrapping when less than one
// button width is left) or in columns (top to bottom, then the next column to the right).
std::vector<QPoint> flowInRows(int count, int areaWidth, int w, int h);
std::vector<QPoint> flowInColumns(int count, int areaHeight, int w, int h);

}  // namespace sv::tables

class TL_Adisyon : public QDialog {
    Q_OBJECT
public:
    // The panel's bars and menus hold the commands `commands` declares for the panel, in their
    // places and order, beside the panel's own (leaving, saving its layouts); a declared command
    // without its action stays disabled until setCommand() wires it. Without a registry the panel
    // has its own commands only.
    TL_Adisyon(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder,
               TF_Wait* wait = nullptr, const sv::windowkit::CommandRegistry* commands = nullptr,
               QWidget* parent = nullptr);
    ~TL_Adisyon() override;

    // Registries: tables at MASA_ID - 1, products at STOK_ID + 999; groups and their pages at
    // GRUBU_ID - 1.
    std::vector<sv::ui::TouchButton*> TableButtons;
    std::vector<sv::ui::TouchButton*> GroupButtons;
    std::vector<QWidget*> GroupPanels;

    // The quantity buttons "2" … "8": the quantity each sets and its control's name.
    static const std::vector<std::pair<int, const char*>>& quantityButtons();
    // Wires one offered command (an unknown name throws windowkit::WiringError). Commands nobody
    // wired stay disabled. Commands that need an open check are refused on a free table first.
    void setCommand(const QString& name, std::function<void()> action);
    // Triggers a command by its control name, as a click would.
    void runCommand(const QString& name);
    bool hasOpenCheck() const;

    // Sets one table's button from its state; other states leave it as it was.
    void PaintTableButton(int masaId, int acikKapali, const QString& masaAdi, const QVariant& tutar,
                          const QDateTime& acilis);
    void RepaintAllTables();

    // Adds one unit of a product to the selected table, with the follow-ups the product asks for.
    void addProduct(int stokId, sv::tables::AddVariant variant);

    void FormShow();     // each time the panel is shown: rights, timer, flags
    // A tick of the data module's timer: synchronisation and minutes, unless the user is busy.
    void onTick();
    // Another workstation committed a sales change: the change check now, or at the next quiet tick.
    void onSalesChanged();
    // Back from a lost server (the data module re-opened its datasets): every table, the selected
    // check and its sums as the database has them now.
    void onReconnected();
    bool wakePending_ = false;
    bool busy() const;
    void savePanelLayout();
    bool built() const { return built_; }
    QString buildProblem() const { return buildProblem_; }

    // Named controls of the window.
    QWidget *pnl_MasaBaslik, *pnl_Grubu, *pnl_Stok, *pnl_Adisyon, *Panel3, *Panel4, *Panel5, *Panel7;
    QSplitter* cxSplitter1;
    QSplitterHandle *cxSplitter2, *cxSplitter3;
    QLabel *cxDBLabel1, *cxDBLabel2, *cxDBLabel3;
    QLineEdit* edt_StokAra;
    QTableView* DBGrid1;
    QPlainTextEdit* cxDBMemo1;
    sv::ui::DataGrid* cxGrid1;
    QMenu *PopupMenu1, *PopupMenu2;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Command {
        QString caption;
        std::optional<sv::data::Right> right;  // the right that enables it, or none
        bool needsCheck = true;
        sv::windowkit::ClosedCheckRefusal refusal;  // what a table without an open check is told
        std::function<void()> action;
        QList<QObject*> controls;        // buttons and menu items that trigger it
    };
    // One control of a bar or menu in its order: a declared command or one of the panel's own.
    struct Slot {
        int order;
        bool separatorBefore;
        std::function<void()> make;
    };
    static Command declared(const sv::windowkit::CommandSpec& spec);
    // Builds a place's controls: the registry's declarations for it among `own`, by order.
    void fill(sv::windowkit::Place place, std::vector<Slot> own,
              const std::function<void(const QString&, const Command&)>& make, QMenu* menu = nullptr);
    void deleteKey();
    QSplitter* columns_ = nullptr;
    // Wired, and the user has its right.
    bool allowed(const Command& c) const;
    void wire(const sv::windowkit::CommandRegistry& commands);

    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    QString folder_;
    TF_Wait* wait_;
    const sv::windowkit::CommandRegistry* registry_;
    std::map<QString, Command> commands_;
    std::vector<int> tableOrder_;                     // MASA_IDs in building order
    std::map<int, std::vector<int>> groupProducts_;   // GRUBU_ID -> STOK_IDs in order
    std::vector<int> groupOrder_;
    bool built_ = false;
    QString buildProblem_;
    QWidget* tableArea_ = nullptr;

    void buildWindow();
    QToolButton* commandButton(const QString& name, const Command& spec, QWidget* bar);
    QAction* commandItem(QMenu* menu, const QString& name, const Command& spec);
    void defineCommand(const QString& name, Command spec);
    void applyCommandStates();
    void FormCreate();
    void buildTables();
    void buildGroupsAndProducts();
    void layoutTables();
    void layoutGroups();
    void layoutProducts();
    void Grubu_Bul(int grubuId);
    void pr_MasaBUL(int masaId);
    void refreshCheckArea();
    void searchChanged(const QString& text);
    void searchEnter();
    void hideSearch();
    void memoLeft();
};
