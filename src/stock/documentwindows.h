// What the receipt and issue windows share: the document list (TL_StokGiris, TL_StokCikis) and
// the document card (TF_StokGiris, TF_StokCikis) are twins that differ in direction, kinds and
// texts.
#pragma once

#include "data/datamodule.h"
#include "documents.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

class QDateTimeEdit;

namespace sv::stock {

// One direction's texts and kinds.
struct DocumentTwin {
    int kayitId;
    QString listCaption;      // "Stok Giriş Listesi"
    QString listName;         // object and layout name of the list ("L_StokGiris")
    QString cardName;         // "F_StokGiris"
    QString cardCaption;      // "Stok Giriş": the card shows "[Yeni]-" or "[Düzelt]-" before it
    QString newButton;        // "Yeni Stok Giriş"
    QList<QPair<QString, DocumentKind>> kinds;  // the new button's menu (an empty text: separator)
    DocumentKind cardKind;    // what the card's "&Yeni" starts
    QString notSavedQuestion;
    QString deleteQuestion;
    bool stampDeletion;       // a receipt records who deleted it and when
};
const DocumentTwin& receiptTwin();
const DocumentTwin& issueTwin();

class DocumentCard;

class DocumentList : public QDialog {
    Q_OBJECT
public:
    DocumentList(data::Tdm& dm, const DocumentTwin& twin, QWidget* parent);

    QToolButton *btn_Yeni, *btn_Duzelt, *btn_Yenile, *btn_Ilk, *btn_Onceki, *btn_Sonraki, *btn_Son, *btn_Cikis;
    QMenu* mnu_Yeni;
    ui::DataGrid* cxGrid1DBTableView1;
    QMenu* PopupMenu1;

    // Starts a document of the kind and opens the card on it.
    void startNew(DocumentKind kind);
    void btn_DuzeltClick();
    void btn_YenileClick();

    // Opens the direction's card on the current document with the caption.
    virtual void openCard(const QString& caption) = 0;

protected:
    data::Tdm& dm() { return dm_; }

private:
    data::Tdm& dm_;
    const DocumentTwin& twin_;
};

class DocumentCard : public QDialog {
    Q_OBJECT
public:
    // `fromList`: the card moves through the list's documents with its previous / next buttons.
    DocumentCard(data::Tdm& dm, const DocumentTwin& twin, bool fromList, QWidget* parent);
    ~DocumentCard() override;

    QLineEdit *edt_FisNo, *edt_Aciklama;
    QDateTimeEdit* edt_Tarih;
    QLabel* lbl_Turu;
    QPushButton *btn_Liste, *btn_SatirVazgec, *btn_SatirSil, *btn_StokEkle, *btn_Duzenle;
    ui::DataGrid* cxGrid1DBTableView1;
    QPushButton *btn_prev, *btn_next, *btn_Sil, *btn_Yeni, *btn_Kaydet, *btn_Vazgec, *btn_Cikis;
    QMenu* PopupMenu1;

    void btn_ListeClick();
    void btn_StokEkleClick();
    void btn_SatirVazgecClick();
    void btn_SatirSilClick();
    void btn_DuzenleClick();
    void btn_prevClick();
    void btn_nextClick();
    void btn_YeniClick();
    void btn_KaydetClick();
    void btn_SilClick();

    void done(int result) override;  // an unsaved document asks first

private:
    data::Tdm& dm_;
    const DocumentTwin& twin_;
    bool fromList_;
    bool finished_ = false;
    void showPhysicalStock(int mode);
};

}  // namespace sv::stock
