/*
 * Declares the stock-document list window, which keeps a second grid with its own row model for
 * the current document's lines and a label whose text totalText exposes. Documents are picked by
 * an int number through positionOn, currentDocument and reload. reload also takes an optional line
 * number that defaults to 0. ShowStockDocuments is the free entry point.
 */
#pragma once
#include "foundation/ui/list_window.h"

class ListRowsModel;
class QLabel;
class QTableView;

// "Bevételezések": goods receipts and write-offs above, the current document's lines below.
class Tfrm_Bevet : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_Bevet(QWidget* parent = nullptr);

    QTableView* lineGrid() const { return m_lineGrid; }
    ListRowsModel* lineRows() const { return m_lines; }
    QString totalText() const;
    int currentDocument() const;
    bool positionOn(int mozgas);

protected:
    void fitColumns() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListRowsModel* m_lines = nullptr;
    QTableView* m_lineGrid = nullptr;
    QLabel* m_total = nullptr;

    void documentChanged();
    void updateActions();
    void newDocument(const QString& prntip);
    void editHeader();
    void book();
    void reverse();
    void print();
    void newLines();
    void editLine();
    void deleteLine();
    void reload(int mozgas, int line = 0);
    int currentLine() const;
};

void ShowStockDocuments(QWidget* parent = nullptr);
