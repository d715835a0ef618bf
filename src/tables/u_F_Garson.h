// TF_Garson: the waiter choice for a new check line; it closes only once a waiter is chosen. The
// order entry asks it before the line's unit starts and writes the choice onto the line.
#pragma once

#include "data/datamodule.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

class TF_Garson : public QDialog {
    Q_OBJECT
public:
    explicit TF_Garson(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QComboBox* loo_Garson;
    QPushButton* btn_Tamam;

    // The waiter chosen ("Tamam").
    QString chosen() const { return chosen_ ? loo_Garson->currentText() : QString(); }

public slots:
    void btn_TamamClick();

protected:
    void reject() override {}  // no way out but a choice
    void closeEvent(QCloseEvent* event) override;

private:
    sv::data::Tdm& dm_;
    bool chosen_ = false;
};
