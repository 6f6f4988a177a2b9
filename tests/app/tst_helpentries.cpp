// Every command of every menu and every key of the program has its entry in the help: each menu
// item in the index, which lists every topic alphabetically, and each key in the table of keys and
// in the manual page. The menus and keys are read from the running program: the shell's menu bar
// and accelerators, every window its File menu opens, the context menus of their grids and text
// boxes opened with Shift+F10 as a punter opens them, and the help window.

#include "app/app.h"
#include "app/helpwindow.h"
#include "app/norqwindow.h"
#include "ui/betbuilder/winquaddie.h"
#include "ui/foundation/messagebox.h"
#include "ui/graded/wingraded.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QTimer>

namespace {

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The help as its topics (the text of each by its anchor), the entries of its index and the keys
// of its table of keys.
struct Help {
    QMap<QString, QString> topics;
    QList<std::pair<QString, QString>> index; // entry, topic
    QStringList keys;                         // the first cells of the table of keys
};

QString plain(QString html) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return html.remove(tag).replace(QStringLiteral("&hellip;"), QStringLiteral("\u2026"));
}

Help readHelp(const QString& html) {
    Help help;
    static const QRegularExpression heading(QStringLiteral(R"re(<h2><a name="(\w+)"></a>)re"));
    static const QRegularExpression entry(QStringLiteral(R"re(<li><a href="#(\w+)">([^<]+)</a></li>)re"));
    static const QRegularExpression keyCell(QStringLiteral(R"re(<tr><td>([^<]+)</td>)re"));
    QList<std::pair<QString, qsizetype>> starts;
    for (auto it = heading.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        starts.append({match.captured(1), match.capturedStart()});
    }
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const auto& [anchor, start] = starts[i];
        const QString body =
            html.mid(start, (i + 1 < starts.size() ? starts[i + 1].second : html.size()) - start);
        help.topics.insert(anchor, plain(body));
        if (anchor == QLatin1String("Index")) {
            for (auto it = entry.globalMatch(body); it.hasNext();) {
                const auto match = it.next();
                help.index.append({match.captured(2), match.captured(1)});
            }
        } else if (anchor == QLatin1String("Keys")) {
            for (auto it = keyCell.globalMatch(body); it.hasNext();) {
                help.keys.append(it.next().captured(1));
            }
        }
    }
    return help;
}

// A menu item's caption as the help names it: no mnemonic, no shortcut, no trailing dots.
QString caption(const QString& text) {
    QString shown = text.section(u'\t', 0, 0).remove(u'&').trimmed();
    while (shown.endsWith(u'.') || shown.endsWith(u'\u2026')) {
        shown.chop(1);
    }
    return shown;
}

// The word, whole, in the text: "Space" is in "Space bar", "F1" is not in "F10".
bool hasWord(const QString& text, const QString& word) {
    const QRegularExpression pattern(
        QStringLiteral("(^|[^\\w+])%1($|[^\\w+])").arg(QRegularExpression::escape(word)));
    return pattern.match(text).hasMatch();
}

// What the program offers: menu items and keys, each with where it was found.
struct Offered {
    QMap<QString, QString> items;
    QMap<QString, QString> keys;

    void addAction(const QAction& action, const QString& where) {
        if (action.isSeparator()) {
            return;
        }
        if (!action.text().isEmpty()) {
            items.insert(caption(action.text()), where);
        }
        const QString tabbed = action.text().section(u'\t', 1);
        for (const QString& key : {action.shortcut().toString(QKeySequence::PortableText), tabbed}) {
            if (!key.isEmpty()) {
                keys.insert(key, where);
            }
        }
    }
};

// Qt's own editing commands of a text box's menu (Undo, Copy, Select All ...), not the program's.
bool isQtEditAction(const QAction& action) {
    const QString name = action.objectName();
    return name.startsWith(QLatin1String("edit-")) || name == QLatin1String("select-all") ||
           name == QLatin1String("link-copy");
}

// Opens the context menu of a widget with Shift+F10, takes its items and closes it unchosen; false
// when no menu opened.
bool takeContextMenu(QWidget* widget, Offered& offered, const QString& where) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            if (!isQtEditAction(*action)) {
                offered.addAction(*action, where);
            }
        }
        opened = true;
        menu->close();
    });
    poll.start();
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
    return opened;
}

} // namespace

class TestHelpEntries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        norq::app::App::applyConventions();
        norq::app::registerWindowClasses();
        norq::ui::betbuilder::registerBetBuilderWindow();
        norq::graded::registerGradedWindow();
        help_ = readHelp(readFile(QStringLiteral(":/help/NORQ.HLP")));
        QVERIFY(help_.topics.size() > 10);
        man_ = readFile(QStringLiteral(NORQ_SOURCE_DIR "/docs/norq-vexter.1"))
                   .section(QStringLiteral(".SH KEYS"), 1)
                   .section(QStringLiteral("\n.SH "), 0, 0);
        QVERIFY(!man_.isEmpty());
        readProgram();
    }

    void indexListsEveryTopicAlphabetically() {
        QVERIFY(help_.index.size() > 20);
        QStringList linked;
        for (qsizetype i = 0; i < help_.index.size(); ++i) {
            const auto& [entry, topic] = help_.index[i];
            QVERIFY2(!help_.topics.value(topic).isEmpty(),
                     qPrintable(entry + QStringLiteral(" links to no topic")));
            if (i > 0) {
                QVERIFY2(help_.index[i - 1].first.compare(entry, Qt::CaseInsensitive) < 0,
                         qPrintable(help_.index[i - 1].first + QStringLiteral(" before ") + entry));
            }
            linked << topic;
        }
        for (const QString& anchor : help_.topics.keys()) {
            QVERIFY2(anchor == QLatin1String("Index") || linked.contains(anchor), qPrintable(anchor));
        }
    }

    // Each item is an entry of the index ("File" may be "File menu"), whose topic names it.
    void everyMenuItemHasAnEntry() {
        QVERIFY(offered_.items.size() > 15);
        for (auto it = offered_.items.cbegin(); it != offered_.items.cend(); ++it) {
            const QString& item = it.key();
            const QString where = item + QStringLiteral(" (") + it.value() + u')';
            const auto entry = std::find_if(help_.index.cbegin(), help_.index.cend(), [&item](const auto& e) {
                return e.first == item || e.first.startsWith(item + u' ');
            });
            QVERIFY2(entry != help_.index.cend(), qPrintable(QStringLiteral("no index entry for ") + where));
            QVERIFY2(help_.topics.value(entry->second).contains(item),
                     qPrintable(QStringLiteral("its topic does not name ") + where));
        }
    }

    // Each key the program answers is in the help's table of keys and in the manual page; so is
    // every key the manual page gives.
    void everyKeyHasAnEntry() {
        QMap<QString, QString> keys = offered_.keys;
        QVERIFY(keys.size() >= 6);
        static const QRegularExpression manKey(QStringLiteral(
            R"(\b(?:(?:Ctrl|Alt|Shift)\+)*(?:F\d+|Space|Enter|Menu|Tab|Escape|Delete|Left|Right|[A-Z](?=\s|$)))"));
        for (const QString& line : man_.split(u'\n')) {
            if (line.startsWith(QLatin1String(".B ")) || line.startsWith(QLatin1String(".BR "))) {
                for (auto match = manKey.globalMatch(line.mid(line.indexOf(u' '))); match.hasNext();) {
                    const QString key = match.next().captured();
                    if (!keys.contains(key)) {
                        keys.insert(key, QStringLiteral("the manual page"));
                    }
                }
            }
        }
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            const QString where = it.key() + QStringLiteral(" (") + it.value() + u')';
            QVERIFY2(std::any_of(help_.keys.cbegin(), help_.keys.cend(),
                                 [&it](const QString& cell) { return hasWord(cell, it.key()); }),
                     qPrintable(QStringLiteral("the help's table of keys has no ") + where));
            QVERIFY2(hasWord(man_, it.key()), qPrintable(QStringLiteral("the manual page has no ") + where));
        }
    }

    void cleanupTestCase() {
        norq::ui::MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        delete shell_;
        norq::ui::MessageBoxHook::clearNextAnswer();
    }

private:
    void readProgram() {
        shell_ = new ShellWindow;
        shell_->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell_));
        for (QAction* top : shell_->menuBar()->actions()) {
            offered_.addAction(*top, QStringLiteral("menu bar"));
            if (QMenu* popup = top->menu()) {
                for (QAction* item : popup->actions()) {
                    offered_.addAction(*item, caption(top->text()));
                }
            }
        }
        for (QShortcut* shortcut : shell_->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
            offered_.keys.insert(shortcut->key().toString(QKeySequence::PortableText),
                                 QStringLiteral("main window"));
        }
        // Every window the File menu opens (the bet builder, the Graded Quaddie, the Bet Book).
        const QStringList noWindow{QStringLiteral("OpenRaceCard"), QStringLiteral("ReloadRaceCard"),
                                   QStringLiteral("FileExit")};
        for (QAction* item : shell_->menuBar()->actions().constFirst()->menu()->actions()) {
            if (!item->isSeparator() && !noWindow.contains(item->objectName())) {
                item->trigger();
            }
        }
        const QList<QMdiSubWindow*> windows = shell_->findChild<QMdiArea*>()->subWindowList();
        QCOMPARE(windows.size(), 3);
        for (QMdiSubWindow* sub : windows) {
            QWidget* window = sub->widget();
            const QString name = window->windowTitle();
            for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
                offered_.keys.insert(shortcut->key().toString(QKeySequence::PortableText), name);
            }
            for (QAction* action : window->findChildren<QAction*>()) {
                if (!action->shortcut().isEmpty()) {
                    offered_.keys.insert(action->shortcut().toString(QKeySequence::PortableText), name);
                }
            }
            int menus = 0;
            for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
                if (!view->isVisible()) {
                    continue; // a chooser's list
                }
                if (view->model() != nullptr && view->model()->rowCount() > 0 &&
                    view->model()->columnCount() > 0) {
                    view->setCurrentIndex(view->model()->index(0, 0));
                }
                menus += takeContextMenu(view, offered_, name) ? 1 : 0;
            }
            for (QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>()) {
                menus += takeContextMenu(edit, offered_, name) ? 1 : 0;
            }
            // The selection grid, the results box and the bet list of each bet builder.
            QVERIFY2(menus >= 3 || window->objectName() == QLatin1String("BetBookWindow"), qPrintable(name));
        }
        shell_->menuItem(27524)->trigger(); // Help, Index
        QVERIFY(shell_->helpWindow() != nullptr);
        for (QShortcut* shortcut : shell_->helpWindow()->findChildren<QShortcut*>()) {
            offered_.keys.insert(shortcut->key().toString(QKeySequence::PortableText),
                                 QStringLiteral("help window"));
        }
    }

    Help help_;
    QString man_;
    Offered offered_;
    ShellWindow* shell_ = nullptr;
};

QTEST_MAIN(TestHelpEntries)
#include "tst_helpentries.moc"
