// TForm_fun, the toolpath functions window: move, scale, mirror and centre the toolpath.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace velkaro::app {

class TForm1;

class TForm_fun : public QWidget {
    Q_OBJECT
  public:
    explicit TForm_fun(TForm1& main);

    /// The fields and buttons by designer name.
    struct Controls {
        QLineEdit *LabeledEdit1 = nullptr, *LabeledEdit2 = nullptr, *LabeledEdit3 = nullptr;
        QLineEdit *LabeledEdit4 = nullptr, *LabeledEdit5 = nullptr, *LabeledEdit6 = nullptr;
        QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr,
                    *BitBtn5 = nullptr;
    };
    const Controls& controls() const { return c_; }

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

  private:
    TForm1& main_;
    Controls c_;
};

}  // namespace velkaro::app
