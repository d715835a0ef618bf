// TF_Yardim: "Yazılım Hakkında", the about window.
#pragma once

#include <QDialog>

class TF_Yardim : public QDialog {
    Q_OBJECT
public:
    explicit TF_Yardim(QWidget* parent = nullptr);
};
