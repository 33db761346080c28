#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

namespace velt::apptest {

// Answers the next modal window that opens: a timer polls for it and hands it to the handler, which
// clicks, types or closes. Set it up before the call that opens the window. Seen() says whether a
// modal window came at all.
class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(QWidget*)> handler) : handler_(std::move(handler)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_) return;
            last_ = modal;
            ++seen_;
            timer_.stop();
            handler_(modal);
        });
        timer_.start();
    }

    [[nodiscard]] int Seen() const { return seen_; }
    [[nodiscard]] QString Text() const { return text_; }

    // Clicks the message box's standard button, remembering its text.
    static std::unique_ptr<ModalAnswer> Click(QMessageBox::StandardButton button, QString* text = nullptr,
                                              QString* caption = nullptr) {
        return std::make_unique<ModalAnswer>([button, text, caption](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                w->close();
                return;
            }
            if (text) *text = box->text();
            if (caption) *caption = box->windowTitle();
            box->button(button)->click();
        });
    }

  private:
    std::function<void(QWidget*)> handler_;
    QTimer timer_;
    QWidget* last_ = nullptr;
    int seen_ = 0;
    QString text_;
};

}  // namespace velt::apptest
