// TL_AnaMenu: the main window. Showing it runs the start-up (login, shared objects, rights);
// its buttons and menus open every module; closing it ends the program.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "windowkit/commands.h"
#include "windowkit/connectionkeeper.h"
#include "windowkit/u_F_Wait.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TL_AnaMenu : public QMainWindow {
    Q_OBJECT
public:
    // Its buttons and menu items are the commands `commands` declares for the main window (a
    // window's class name: "TL_Kasa", "Tr_GunSonu", …), in their places and order, beside the
    // window's own drop-down buttons and "Çıkış"; those without their action stay disabled.
    TL_AnaMenu(const QString& folder, const sv::fb::Credentials& credentials,
               const sv::windowkit::CommandRegistry& commands, QWidget* parent = nullptr);
    ~TL_AnaMenu() override;

    // The start-up sequence; false when the program is to end (no login).
    bool FormShow();
    // What the end of the run does, once: after a successful login what the run holds is
    // committed and the exit backup taken as the settings say (with its progress window, or
    // without any window when the end was asked from outside); the databases are left when the
    // window is destroyed. Closing the window runs it.
    void endRun(bool showProgress);

    sv::data::Tdm* dm() const { return dm_.get(); }
    sv::data::WorkQueries* work() const { return work_.get(); }
    sv::data::Tdegiskenler* degiskenler() const { return degiskenler_.get(); }
    QString folder() const { return folder_; }

    TF_Wait* F_Wait;
    QToolButton *toAdisyon, *too_Kayitli, *too_Kasa, *too_Banka, *too_Cari, *too_Stok, *too_Rapor, *ToolButton3,
        *too_Parametreler, *ToolButton2, *ToolButton9;
    QMenu *PopupMenu1, *PopupMenu2, *PopupMenu3, *PopupMenu4;
    QLabel* cxImage1;
    QStatusBar* StatusBar1;
    QLabel* statusUser;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString folder_;
    sv::fb::Credentials credentials_;
    std::unique_ptr<sv::data::Tdm> dm_;
    std::unique_ptr<sv::data::WorkQueries> work_;
    std::unique_ptr<sv::data::Tdegiskenler> degiskenler_;
    // a lost server: told once, reconnected with growing pauses, the windows re-read
    std::unique_ptr<sv::windowkit::ConnectionKeeper> keeper_;
    const sv::windowkit::CommandRegistry& commands_;
    std::map<QString, QAction*> menuItems_;  // window name -> item
    std::map<QString, QToolButton*> commandButtons_;  // window name -> button
    std::vector<std::pair<QToolButton*, std::optional<sv::data::Right>>> menuButtons_;
    QPixmap background_;
    bool started_ = false;
    bool ended_ = false;

    void buildWindow();
    QToolButton* addButton(const QString& name, const QString& caption, const QString& glyph, const QColor& colour);
    QAction* addItem(QMenu* menu, const QString& caption, const QString& window);
    void open(const QString& window);
    bool wired(const QString& window) const;
    sv::windowkit::CommandContext context();
    void applyRights();
    void showBackground();
};
