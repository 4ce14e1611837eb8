#include "CalculatorPanel.h"

#include "Extras.h"
#include "Tool.h"
#include "platform/DevicePixels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

bool isBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

} // namespace

CalculatorPanel::CalculatorPanel(Extras &extras, EvalContext &context)
    : m_extras(extras)
    , m_context(context)
{
    const QString title = extras.title();
    setWindowTitle(title);
    setWindowIcon(extras.icon());

    lblTitle = new QLabel(title, this);
    lblTitle->setFont(metrics().font(QStringLiteral("Arial"), 9, true));
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->adjustSize();
    lblTitle->move(metrics().toPixelsX(120), metrics().toPixelsY(120));

    imgIcon = new QLabel(this);
    imgIcon->setScaledContents(true);
    imgIcon->setPixmap(iconPixmap(extras.icon(), QSize(64, 64), this));
    imgIcon->setToolTip(title);
    placeTwips(imgIcon, 2400, 120, 495, 495);
    setIconWidget(imgIcon);

    lblInstructions = new QLabel(QStringLiteral("Type a sum and press Enter:"), this);
    lblInstructions->setFont(metrics().font(QStringLiteral("Arial"), 8.25));
    lblInstructions->setTextFormat(Qt::PlainText);
    lblInstructions->adjustSize();
    lblInstructions->move(metrics().toPixelsX(120), metrics().toPixelsY(480));

    cmbInput = new QComboBox(this);
    cmbInput->setEditable(true);
    cmbInput->setInsertPolicy(QComboBox::NoInsert);
    // Enter works out exactly what was typed: the box never completes typed text from
    // the list (2+3 after 2+30 would become 2+30) nor changes its case.
    cmbInput->setCompleter(nullptr);
    cmbInput->setMaxCount(SumList::MaxEntries);
    // With a placeholder a list filled from empty leaves the box without a chosen entry, so
    // rebuilding the list never writes its first entry into the box. (An editable box does
    // not draw it.) A screen reader would say each text written there.
    cmbInput->setPlaceholderText(QStringLiteral("Type a sum and press Enter"));
    cmbInput->setToolTip(QStringLiteral("Type a sum and press Enter"));
    // A screen reader names the box by its prompt, not by the sum in it. The box's own
    // text field stays unnamed: it is said with the box, and named too it would be said
    // twice.
    cmbInput->setAccessibleName(QStringLiteral("Type a sum and press Enter"));
    cmbInput->view()->setAccessibleName(QStringLiteral("Sums and answers"));
    lblInstructions->setBuddy(cmbInput);
    cmbInput->lineEdit()->setMaxLength(32767);
    cmbInput->setMouseTracking(false);
    placeTwips(cmbInput, 120, 720, 2775, 315);
    cmbInput->installEventFilter(this);
    cmbInput->lineEdit()->installEventFilter(this);

    m_sumList.load(extras.settings());
    showSumList();
    cmbInput->setEditText(QString());

    resizeTwips(3030, 1125);
}

QString CalculatorPanel::inputText() const
{
    return cmbInput->currentText();
}

void CalculatorPanel::showSumList()
{
    // The entries are brought in line one by one and the box's text is left alone:
    // rebuilding the list would write the text afresh, and a screen reader says each text
    // written there. Only an entry chosen from the list is let go first, keeping its text.
    if (cmbInput->currentIndex() >= 0) {
        const QString typed = cmbInput->currentText();
        cmbInput->setCurrentIndex(-1);
        cmbInput->setEditText(typed);
    }
    const QStringList entries = m_sumList.entries();
    while (cmbInput->count() > entries.size())
        cmbInput->removeItem(cmbInput->count() - 1);
    for (int i = 0; i < entries.size(); ++i) {
        if (i < cmbInput->count())
            cmbInput->setItemText(i, entries[i]);
        else
            cmbInput->addItem(entries[i]);
    }
    fitListWidth();
}

void CalculatorPanel::fitListWidth()
{
    // The drop-down list shows whole sums and answers, as wide as the screen allows,
    // however narrow the box: large fonts and long answers would be cut short.
    QAbstractItemView *list = cmbInput->view();
    const QFontMetrics text(list->font());
    int widest = 0;
    for (int i = 0; i < cmbInput->count(); ++i)
        widest = std::max(widest, text.horizontalAdvance(cmbInput->itemText(i)));
    const int margins = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() + 4 * text.averageCharWidth();
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = shownOn ? shownOn->availableGeometry().width() : widest + margins;
    list->setMinimumWidth(std::min(widest + margins, screenWidth));
}

void CalculatorPanel::enterPressed()
{
    const QString sum = inputText();
    m_context.lastAnswer = newestAnswer();
    const EvalResult result = EvaluateSum(sum.toStdU32String(), false, m_context);
    if (result.success) {
        m_sumList.AddToSumList(sum);
        const QString answer = QString::fromStdString(result.text);
        m_sumList.AddToSumList(answer);
        showSumList();
        // The answer replaces the sum in one step, so a screen reader says it once.
        cmbInput->lineEdit()->selectAll();
        cmbInput->lineEdit()->insert(answer);
        m_sumList.store(m_extras.settings());
    } else {
        // The message box would take the focus; keep the panel while it shows.
        m_extras.setAutoHideTimerEnabled(false);
        m_extras.message(MessageIcon::Warning, QString::fromStdString(result.text), MessageButtons::Ok, windowTitle());
        m_extras.setAutoHideTimerEnabled(m_extras.menu().mnuAutoHide->isChecked());
    }
    cmbInput->lineEdit()->selectAll();
}

std::string CalculatorPanel::newestAnswer() const
{
    // An answer goes on top of its sum; an entry that is no value (a sum in a list
    // edited by hand) is passed over.
    for (const QString &entry : m_sumList.entries()) {
        const std::string text = entry.toStdString();
        if (!AnswerValue(text).empty())
            return text;
    }
    return {};
}

void CalculatorPanel::copyInput()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(inputText());
}

void CalculatorPanel::clearList()
{
    m_sumList.clear();
    cmbInput->clear();
    cmbInput->clearEditText();
    fitListWidth();
    m_extras.settings().RemoveSetting(QStringLiteral("Sum List"));
}

bool CalculatorPanel::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == cmbInput || watched == cmbInput->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter never reaches the box itself: it would insert the text as an item.
            if (!isBlank(inputText()))
                enterPressed();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            keyPressEvent(const_cast<QKeyEvent *>(key));
            return true;
        }
    }
    return QueryForm::eventFilter(watched, event);
}

bool CalculatorPanel::inEdgeZone(double x) const
{
    return x < EdgeZone || x >= widthTwips() - EdgeZone;
}

bool CalculatorPanel::edgeTest(QPointF twips)
{
    if (twips.x() < EdgeZone) {
        ResizeEdge = 1;
        ResizeAnchor = static_cast<float>(leftTwips() + widthTwips());
        return true;
    }
    if (twips.x() >= widthTwips() - EdgeZone) {
        ResizeEdge = 2;
        ResizeAnchor = static_cast<float>(leftTwips());
        return true;
    }
    return false;
}

void CalculatorPanel::UpdateEdgeCursor(QPointF twips)
{
    if (inEdgeZone(twips.x()))
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

void CalculatorPanel::resizeStep(QPointF pointerTwips)
{
    if (ResizeEdge == 1) {
        const double width = std::max(MinimumWidth, std::nearbyint(ResizeAnchor - pointerTwips.x()));
        setGeometry(metrics().toPixelsX(ResizeAnchor - width), y(), metrics().toPixelsX(width), height());
    } else if (ResizeEdge == 2) {
        const double width = std::max(MinimumWidth, std::nearbyint(pointerTwips.x() - ResizeAnchor));
        resize(metrics().toPixelsX(width), height());
    }
}

void CalculatorPanel::resizeEvent(QResizeEvent *event)
{
    const double width = widthTwips();
    const QRectF input = twipsRect(cmbInput);
    placeTwips(cmbInput, input.left(), input.top(), width - 2 * input.left(), input.height());
    const QRectF icon = twipsRect(imgIcon);
    placeTwips(imgIcon, width - input.left() - icon.width(), icon.top(), icon.width(), icon.height());
    QueryForm::resizeEvent(event);
}
