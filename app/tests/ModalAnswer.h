#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

namespace velt::apptest {

// Answers the modal windows that open while it lives: a timer polls for each new one and hands it to
// the handler, which clicks, types or closes. Set it up before the call that opens the windows.
// Seen() counts the windows that came.
class ModalAnswer {
  public:
    // The progress window of an online command is left alone unless withProgress: the command's own
    // boxes open over it.
    explicit ModalAnswer(std::function<void(QWidget*)> handler, bool withProgress = false)
        : handler_(std::move(handler)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, withProgress] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("velt.answered").toBool()) return;
            if (!withProgress && modal->objectName() == QLatin1String("progressWindow")) return;
            modal->setProperty("velt.answered", true);
            ++seen_;
            handler_(modal);
        });
        timer_.start();
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    [[nodiscard]] int Seen() const { return seen_; }

    // Clicks the standard button of every message box, remembering the last one's caption and text.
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

    // Types the path into a file chooser and accepts it.
    static void ChooseFile(QWidget* w, const QString& path) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) return;
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    }

  private:
    std::function<void(QWidget*)> handler_;
    QTimer timer_;
    int seen_ = 0;
};

}  // namespace velt::apptest
