// TL_AnaMenu: the main window. Showing it runs the start-up (login, shared objects, rights);
// its buttons and menus open every module; closing it ends the program.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "u_F_Wait.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

class TL_AnaMenu : public QMainWindow {
    Q_OBJECT
public:
    // A module command: opens its window modally over the main window.
    using Opener = std::function<void(TL_AnaMenu&)>;

    TL_AnaMenu(const QString& folder, const sv::fb::Credentials& credentials, QWidget* parent = nullptr);
    ~TL_AnaMenu() override;

    // Wires a command to its window, by the window's class name ("TL_Kasa", "Tr_GunSonu", …).
    // Commands nobody wired stay disabled. Call before the window is shown.
    void setOpener(const QString& window, Opener opener);

    // The start-up sequence; false when the program is to end (no login).
    bool FormShow();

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
    std::map<QString, Opener> openers_;
    std::map<QString, QAction*> menuItems_;  // window name -> item
    QPixmap background_;
    bool started_ = false;

    void buildWindow();
    QToolButton* addButton(const QString& name, const QString& caption, const QString& glyph, const QColor& colour);
    QAction* addItem(QMenu* menu, const QString& caption, const QString& window);
    void open(const QString& window);
    void applyRights();
    void showBackground();
};
