#pragma once
#include <QDate>
#include <QDialog>
#include <optional>

class QLabel;

// Rights notice for the given year.
QString rights_notice(int year);

// The small frameless dialog that says what the program is and who made it.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    std::optional<QPoint> _drag_pos;  // pointer offset from the dialog's top-left, global pixels
    QLabel* logo_label = nullptr;
    QLabel* copy_label = nullptr;

    static constexpr const char* PROGRAMMER_URL = "https://www.example.com/orvasti";
    static constexpr const char* COMPANY_URL = "https://www.example.org/tessaline";

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
