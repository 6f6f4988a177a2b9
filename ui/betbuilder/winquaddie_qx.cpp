#include "winquaddie_qx.h"

#include "betbuilder.h"
#include "formaccessibility.h"
#include "pictureedit.h"
#include "ui/foundation/accessiblechooser.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/focusframe.h"
#include "ui/foundation/grid/norqbbrowser.h"
#include "ui/shared/chooserbox.h"
#include "ui/shared/qcolour.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace norq::ui::betbuilder {
namespace {

QString latin1(const char* text) {
    return text != nullptr ? QString::fromLatin1(text) : QString();
}

bool has(const ControlSpec& spec, Style style) {
    return (spec.style & style) != 0;
}

int frameStyleOf(const ControlSpec& spec) {
    if (has(spec, Border) && has(spec, StaticEdge)) {
        return QFrame::Box | QFrame::Sunken;
    }
    if (has(spec, StaticEdge)) {
        return QFrame::Panel | QFrame::Sunken;
    }
    if (has(spec, Border)) {
        return QFrame::Box | QFrame::Plain;
    }
    return QFrame::NoFrame;
}

// A caption too wide for its button goes on to a second line at its last blank that lets it fit.
void wrapCaption(QPushButton& button) {
    const QString caption = button.text();
    const QFontMetrics metrics(button.font());
    const int room = button.width() - 6;
    if (metrics.horizontalAdvance(caption) <= room) {
        return;
    }
    for (qsizetype blank = caption.lastIndexOf(u' '); blank > 0;
         blank = caption.lastIndexOf(u' ', blank - 1)) {
        if (metrics.horizontalAdvance(caption.left(blank)) <= room) {
            button.setText(caption.left(blank) + u'\n' + caption.mid(blank + 1));
            return;
        }
    }
}

// Every control that acts is reached from the keyboard: besides the template's tab stops, the
// radio-button pairs (Tab reaches the pressed one, the arrow keys change it) and the three grids
// (Enter on a cell does what a double click does).
bool takesKeyboard(const ControlSpec& spec) {
    return spec.kind == ControlKind::RadioButton || spec.kind == ControlKind::Grid;
}

// The colour legend's samples and the runner state each one names.
struct LegendSample {
    Control control;
    std::optional<Grade> state; // not selected, Selected (B) or Top Rater (A)
};
const LegendSample LegendSamples[] = {
    {Control::FTNOTSELECTED, std::nullopt},
    {Control::FTSELECTED, Grade::B},
    {Control::FTTOPRATER, Grade::A},
};

} // namespace

BetBuilderForm::BetBuilderForm(QWidget* parent) : QWidget(parent) {
    // The controls sit on a canvas of the template's size. A window smaller than the template
    // scrolls it instead of hiding controls; a larger one shows it at its size, top left.
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("formScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    // Only the controls on it take the focus: the area itself would be a Tab stop that shows none.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(false);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Transparent, so that the window itself paints (its first paint moves the focus).
    area->viewport()->setAutoFillBackground(false);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("formCanvas"));
    area->setWidget(canvas_);
    canvas_->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
}

void BetBuilderForm::buildForm() {
    setObjectName(QStringLiteral("WINQUADDIE_QX"));
    setFont(templateFont());
    const DialogUnits& du = DialogUnits::standard();
    resize(du.size(TemplateWidth, TemplateHeight));
    canvas_->resize(du.size(TemplateWidth, TemplateHeight));
    installAccessibleChooser();

    for (const FontSpec& f : formFonts()) {
        fonts_[static_cast<std::size_t>(f.number - 1)] = fixedFont(SansSerifFontFamily, f.points, f.bold);
    }
    for (const BrushSpec& b : formBrushes()) {
        brushes_[static_cast<std::size_t>(b.number - 1)] = QColor(b.colour.r, b.colour.g, b.colour.b);
    }

    QWidget* previousTabStop = nullptr;
    for (const ControlSpec& spec : formControls()) {
        QWidget* widget = createControl(spec);
        widget->setObjectName(latin1(spec.name));
        // The label of four parts: name, caption, description and an empty help context.
        widget->setProperty("caption", latin1(spec.caption));
        widget->setProperty("description", latin1(spec.description));
        widget->setProperty("helpContext", QString());
        if (spec.toolTip && spec.description != nullptr && spec.description[0] != '\0') {
            widget->setToolTip(latin1(spec.description));
        }
        if (spec.font > 0) {
            widget->setFont(formFont(spec.font));
        }
        if (spec.brush > 0) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, brushColour(spec.brush));
            // Colours in pairs: the platform's default text is black, also under a dark theme.
            palette.setColor(QPalette::WindowText, QColor(Qt::black));
            widget->setPalette(palette);
            widget->setAutoFillBackground(true);
        }
        widget->setGeometry(du.rect(spec.x, spec.y, spec.width, spec.height));
        if (spec.kind == ControlKind::ComboBox) {
            // The template's height includes the dropped-down list; the closed box keeps its own.
            auto* box = static_cast<ChooserBox*>(widget);
            const int closed = std::min(box->sizeHint().height(), du.y(spec.height));
            box->resize(du.x(spec.width), closed);
            box->setDroppedHeight(du.y(spec.height));
        }
        if (has(spec, MultiLineCaption)) {
            wrapCaption(*static_cast<QPushButton*>(widget));
        }
        if (has(spec, TabStop) || takesKeyboard(spec)) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previousTabStop != nullptr) {
                setTabOrder(previousTabStop, widget);
            }
            previousTabStop = widget;
        }
        controls_[static_cast<std::size_t>(spec.control)] = widget;
    }
    // Each legend sample is drawn in the text and background colours of the runner cells it names,
    // taken from where the cells take them, so that it matches them under any palette.
    for (const LegendSample& sample : LegendSamples) {
        const CellColours colours = stateColours(sample.state);
        QWidget* legend = control(sample.control);
        QPalette palette = legend->palette();
        palette.setColor(QPalette::Window, qcolour(*colours[1]));
        palette.setColor(QPalette::WindowText, qcolour(*colours[0]));
        legend->setPalette(palette);
        legend->setAutoFillBackground(true);
    }
    // Group boxes only frame the controls drawn over them; clicks go through to those controls.
    for (const ControlSpec& spec : formControls()) {
        if (spec.kind == ControlKind::GroupBox) {
            control(spec.control)->lower();
        }
    }

    setWindowTitle(QString::fromLatin1(FormCaption));
    setProperty("caption", QString::fromLatin1(FormCaption));
    nameControls(*this);
}

QWidget* BetBuilderForm::createControl(const ControlSpec& spec) {
    const QString caption = latin1(spec.caption);
    switch (spec.kind) {
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(caption, canvas_);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        // Radio buttons that follow a group box are exclusive among themselves.
        radioGroup_ = nullptr;
        return box;
    }
    case ControlKind::RadioButton: {
        auto* button = new QRadioButton(caption, canvas_);
        // Exclusive through its group; auto-exclusive too, so that assistive technology sees a
        // radio button (Qt calls a non-exclusive one a check box). The group decides.
        button->setAutoExclusive(true);
        if (radioGroup_ == nullptr) {
            radioGroup_ = new QButtonGroup(this);
            radioGroup_->setExclusive(true);
        }
        radioGroup_->addButton(button);
        return button;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(caption, canvas_);
        button->setAutoDefault(true); // Enter presses the focused button, as Space does
        return button;
    }
    case ControlKind::ComboBox: {
        return new ChooserBox(canvas_);
    }
    case ControlKind::Grid: {
        auto* grid = new CursorGrid(canvas_);
        grid->setFocusPolicy(Qt::ClickFocus);
        return grid;
    }
    case ControlKind::MultiLineEdit: {
        auto* edit = new FramedTextEdit(canvas_);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(true);
        edit->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        return edit;
    }
    case ControlKind::SingleLineEdit: {
        auto* edit = new PictureEdit(canvas_);
        edit->setFocusPolicy(Qt::ClickFocus);
        if (has(spec, Centred)) {
            edit->setAlignment(Qt::AlignCenter);
        }
        edit->show(0.0, formFieldSpec(spec.control));
        return edit;
    }
    case ControlKind::FixedText: {
        auto* label = new QLabel(caption, canvas_);
        label->setAlignment(has(spec, Centred) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        label->setFrameStyle(frameStyleOf(spec));
        label->setLineWidth(1);
        label->setFocusPolicy(Qt::NoFocus);
        return label;
    }
    }
    return new QWidget(canvas_);
}

QSize BetBuilderForm::sizeHint() const {
    return DialogUnits::standard().size(TemplateWidth, TemplateHeight);
}

const QFont& BetBuilderForm::formFont(int number) const {
    return fonts_.at(static_cast<std::size_t>(number - 1));
}

QColor BetBuilderForm::brushColour(int number) const {
    return brushes_.at(static_cast<std::size_t>(number - 1));
}

QRadioButton* BetBuilderForm::radio(Control c) const {
    return control<QRadioButton>(c);
}
QPushButton* BetBuilderForm::button(Control c) const {
    return control<QPushButton>(c);
}
QComboBox* BetBuilderForm::chooser(Control c) const {
    return control<QComboBox>(c);
}
QLabel* BetBuilderForm::fixedText(Control c) const {
    return control<QLabel>(c);
}
QPlainTextEdit* BetBuilderForm::resultsEdit() const {
    return control<QPlainTextEdit>(Control::MLERESULTS);
}
PictureEdit* BetBuilderForm::edit(Control c) const {
    return control<PictureEdit>(c);
}
CursorGrid* BetBuilderForm::grid(Control c) const {
    return control<CursorGrid>(c);
}

QString BetBuilderForm::toteText() const {
    return chooser(Control::CBXTOTE)->currentText();
}
QString BetBuilderForm::meetingText() const {
    return chooser(Control::CBXMEETING)->currentText();
}
QString BetBuilderForm::resultsText() const {
    return resultsEdit()->toPlainText();
}
std::optional<FieldSpec> BetBuilderForm::formFieldSpec(Control c) {
    for (const ControlSpec& spec : formControls()) {
        if (spec.control == c && spec.fieldSpec != nullptr) {
            return spec.fieldSpec();
        }
    }
    return std::nullopt;
}

} // namespace norq::ui::betbuilder
