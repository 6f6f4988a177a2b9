#include "ui/foundation/grid/tablemodel.h"

#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/recordinghost.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace norq;
using namespace norq::ui;

namespace {

std::unique_ptr<MemoryTable> tallyLike() {
    auto t = std::make_unique<MemoryTable>(std::vector<FieldDef>{{"BetNo", FieldType::Numeric, 2, 0},
                                                                 {"TtlInv", FieldType::Numeric, 10, 1},
                                                                 {"Tote", FieldType::Character, 3, 0}});
    return t;
}

void addRow(MemoryTable& t, double no, double invested, const std::string& tote) {
    t.append();
    t.putRecord({no, invested, tote});
}

// Bets 1 (NSW, $10) and 2 (VIC, $20).
std::unique_ptr<MemoryTable> tallyOfTwo() {
    auto t = tallyLike();
    addRow(*t, 1, 10, "NSW");
    addRow(*t, 2, 20, "VIC");
    return t;
}

std::unique_ptr<QAbstractItemModelTester> tester(TableModel& model) {
    return std::make_unique<QAbstractItemModelTester>(&model,
                                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// A model bound to a table with one column per field, checked by the model tester throughout.
struct Bound {
    explicit Bound(MemoryTable& table) {
        model.setTable(&table);
        model.setColumns(TableModel::fieldColumns(table));
    }
    TableModel model;
    std::unique_ptr<QAbstractItemModelTester> check = tester(model);
};

} // namespace

class TestTableModel : public QObject {
    Q_OBJECT

private slots:
    // The model follows every kind of change notice with consistent row counts.
    void followsAppendRemoveAndChange() {
        auto table = tallyLike();
        Bound bound(*table);
        TableModel& model = bound.model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        addRow(*table, 1, 10, "NSW");
        addRow(*table, 2, 20, "VIC");
        addRow(*table, 3, 30, "UNI");
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(inserted.last().at(1).toInt(), 2);

        changed.clear();
        table->goTo(2);
        table->put("TtlInv", 25.0);
        QCOMPARE(changed.count(), 1);
        // The whole row: a colour callback may depend on a field no column shows.
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1, 0));
        QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1, 2));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("25.0"));

        table->deleteCurrent();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.last().at(1).toInt(), 1);
        QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("UNI"));

        table->deleteAll();
        QCOMPARE(model.rowCount(), 0);
    }

    // While rows are being inserted or removed the model still shows the table as it was: a view
    // told that rows are about to go can still read them, and the rows after them are unmoved.
    void rowsAreReadableUntilTheyGo() {
        auto table = tallyLike();
        Bound bound(*table);
        TableModel& model = bound.model;
        addRow(*table, 1, 10, "NSW");
        addRow(*table, 2, 20, "VIC");
        addRow(*table, 3, 30, "UNI");

        QStringList seen;
        const auto rows = [&] {
            QStringList shown;
            for (int r = 0; r < model.rowCount(); ++r) {
                shown << model.data(model.index(r, 2)).toString();
            }
            return shown.join(QLatin1Char(','));
        };
        connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [&](const QModelIndex&, int first, int last) {
                    seen << QStringLiteral("-%1-%2:").arg(first).arg(last) + rows();
                });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [&](const QModelIndex&, int first, int last) {
            seen << QStringLiteral("-%1-%2=").arg(first).arg(last) + rows();
        });
        connect(
            &model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [&](const QModelIndex&, int first, int) { seen << QStringLiteral("+%1:").arg(first) + rows(); });
        connect(&model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex&, int first, int) {
            seen << QStringLiteral("+%1=").arg(first) + rows();
        });

        table->goTo(2);
        table->deleteCurrent();
        addRow(*table, 4, 40, "ACT");
        table->deleteAll();
        QCOMPARE(seen, (QStringList{QStringLiteral("-1-1:NSW,VIC,UNI"), QStringLiteral("-1-1=NSW,UNI"),
                                    QStringLiteral("+2:NSW,UNI"), QStringLiteral("+2=NSW,UNI,"),
                                    QStringLiteral("-0-2:NSW,UNI,ACT"), QStringLiteral("-0-2=")}));
    }

    // A whole record written at once repaints its row once.
    void putRecordRepaintsItsRowOnce() {
        auto table = tallyOfTwo();
        Bound bound(*table);
        TableModel& model = bound.model;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        table->goTo(2);
        table->putRecord({2.0, 25.0, std::string("TAS")});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1, 0));
        QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1, 2));
        QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("TAS"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 table->putRecord({2.0, std::string("x"), std::string("ACT")}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("TAS"));
    }

    // A suspended scan that removes records is one model reset, begun before its first removal
    // (the model still shows every record then) and ended when the scan is over. Closing the
    // table or rebinding the model in such a scan ends the reset too.
    void removalsInSuspendedScans() {
        auto table = tallyLike();
        for (int i = 1; i <= 4; ++i) {
            addRow(*table, i, 10.0 * i, i % 2 > 0 ? "NSW" : "VIC");
        }
        Bound bound(*table);
        TableModel& model = bound.model;
        QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QStringList atAboutToReset;
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [&] {
            for (int r = 0; r < model.rowCount(); ++r) {
                atAboutToReset << model.data(model.index(r, 2)).toString();
            }
        });
        {
            TableScan scan(*table);
            while (!table->eof()) {
                if (table->text("Tote") == "VIC") {
                    table->deleteCurrent();
                } else {
                    table->skip();
                }
            }
            QCOMPARE(aboutToReset.count(), 1);
            QCOMPARE(reset.count(), 0);
        }
        QCOMPARE(reset.count(), 1);
        QCOMPARE(atAboutToReset, (QStringList{QStringLiteral("NSW"), QStringLiteral("VIC"),
                                              QStringLiteral("NSW"), QStringLiteral("VIC")}));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("3"));

        // Rebound in the middle of such a scan: the reset ends with the rebinding.
        auto other = tallyLike();
        addRow(*other, 9, 90, "UNI");
        table->suspendNotification();
        table->goTo(1);
        table->deleteCurrent();
        QCOMPARE(aboutToReset.count(), 2);
        model.setTable(other.get());
        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.rowCount(), 1);
        table->resumeNotification(); // no longer bound: nothing reaches the model
        QCOMPARE(reset.count(), 2);

        // Closed in the middle of such a scan: one reset, and the model lets go.
        other->suspendNotification();
        other->goTop();
        other->deleteCurrent();
        other->close();
        other->resumeNotification();
        QCOMPARE(aboutToReset.count(), 3);
        QCOMPARE(reset.count(), 3);
        QCOMPARE(model.table(), nullptr);
        QCOMPARE(model.rowCount(), 0);
    }

    // After a suspended scan: values only -> one repaint of everything; records -> one reset.
    void suspendedScans() {
        auto table = tallyOfTwo();
        Bound bound(*table);
        TableModel& model = bound.model;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        {
            TableScan scan(*table);
            for (; !table->eof(); table->skip()) {
                table->put("TtlInv", table->number("TtlInv") * 2);
            }
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(0, 0));
        QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1, 2));
        QCOMPARE(reset.count(), 0);
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("40.0"));

        QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
        table->suspendNotification();
        addRow(*table, 3, 30, "UNI");
        addRow(*table, 4, 40, "UNI");
        QCOMPARE(aboutToReset.count(), 1); // begun at the first append, not ended yet
        QCOMPARE(reset.count(), 0);
        table->resumeNotification();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 4);
    }

    // Unbound shows no rows; rebinding follows the new table only; closing unbinds; destroying the
    // model leaves no observer behind in the table (the sanitizer run catches a dangling one).
    void bindingAndLifetime() {
        auto first = tallyLike();
        auto second = tallyLike();
        addRow(*first, 1, 10, "NSW");
        addRow(*second, 1, 10, "NSW");
        addRow(*second, 2, 10, "NSW");
        {
            TableModel model;
            auto check = tester(model);
            model.setColumns(TableModel::fieldColumns(*first));
            QCOMPARE(model.rowCount(), 0);
            QCOMPARE(model.columnCount(), 3);
            QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("TtlInv"));

            model.setTable(first.get());
            QCOMPARE(model.rowCount(), 1);
            model.setTable(second.get());
            QCOMPARE(model.rowCount(), 2);
            addRow(*first, 2, 10, "NSW"); // no longer bound: must not reach the model
            QCOMPARE(model.rowCount(), 2);

            second->close();
            QCOMPARE(model.table(), nullptr);
            QCOMPARE(model.rowCount(), 0);

            model.setTable(first.get());
            QCOMPARE(model.rowCount(), 2);
            model.setTable(nullptr);
            QCOMPARE(model.rowCount(), 0);
            model.setTable(first.get());
        }
        addRow(*first, 3, 10, "NSW");
        first->close();
        QCOMPARE(first->recordCount(), std::size_t{0});
    }

    // Numbers through the column's picture or the field's own format; text whole, never cut.
    void cellTexts_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("shown");
        QTest::newRow("field format, one decimal, no grouping")
            << 2 << 1234.5 << QString() << QStringLiteral("1234.5");
        QTest::newRow("field format rounds to its decimals")
            << 2 << 2.25 << QString() << QStringLiteral("2.3");
        QTest::newRow("no decimals") << 1 << 7.0 << QString() << QStringLiteral("7");
        QTest::newRow("invested picture groups")
            << 2 << 1234.5 << QStringLiteral("#,###.#") << QStringLiteral("1,234.5");
        QTest::newRow("percent picture")
            << 2 << 12.5 << QStringLiteral("###.##%") << QStringLiteral("12.50%");
        QTest::newRow("wider than the picture, shown whole")
            << 2 << 1234567.0 << QStringLiteral("#,###.#") << QStringLiteral("1,234,567.0");
    }
    void cellTexts() {
        QFETCH(int, field);
        QFETCH(double, value);
        QFETCH(QString, picture);
        QFETCH(QString, shown);
        auto table = tallyLike();
        addRow(*table, 0, 0, "THE TOTE"); // wider than the field's width of 3
        table->put(static_cast<std::size_t>(field), value);
        Bound bound(*table);
        TableModel& model = bound.model;
        model.editColumn(field, [&](GridColumn& c) { c.picture = picture; });
        QCOMPARE(model.data(model.index(0, field - 1)).toString().trimmed(), shown);
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("THE TOTE"));
    }

    // Inserting separators at 7, 5, 3 and 1 gives the selection grid's layout; columns bound by
    // name keep their field whatever their position.
    void insertedColumnsShiftRight() {
        MemoryTable table(std::vector<FieldDef>{{"A", FieldType::Numeric, 2, 0},
                                                {"B", FieldType::Numeric, 2, 0},
                                                {"C", FieldType::Numeric, 2, 0},
                                                {"D", FieldType::Numeric, 2, 0}});
        table.append();
        table.putRecord({1.0, 2.0, 3.0, 4.0});
        Bound bound(table);
        TableModel& model = bound.model;
        GridColumn separator = expressionColumn(
            [](std::size_t record) { return QString::number(-1 * static_cast<int>(record)); });
        separator.selectable = false;
        for (int position : {3, 1}) {
            model.insertColumn(position, separator);
        }
        QCOMPARE(model.columnCount(), 6);
        QStringList shown;
        for (int c = 0; c < 6; ++c) {
            shown << model.data(model.index(0, c)).toString();
        }
        QCOMPARE(shown, QStringLiteral("-1,1,2,-1,3,4").split(QLatin1Char(',')));
        QCOMPARE(model.columnNumber("C"), 5);
        QCOMPARE(model.columnNumber("Z"), 0);
        QVERIFY(!(model.flags(model.index(0, 3)) & Qt::ItemIsEnabled));
        QVERIFY(model.flags(model.index(0, 4)) & Qt::ItemIsSelectable);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.insertColumn(8, separator));
    }

    // The colour callback wins over the column's colours, which fill in what it leaves unset.
    void cellColours() {
        auto table = tallyOfTwo();
        Bound bound(*table);
        TableModel& model = bound.model;
        model.editColumn(1, [](GridColumn& c) {
            c.text = Qt::blue;
            c.background = Qt::green;
        });
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Odd order key numbers shaded yellow.
        model.setCellColours([&](std::size_t record, int) {
            CellLook look;
            if (table->orderKeyNo(record) % 2 > 0) {
                look.background = Qt::yellow;
            }
            return look;
        });
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
        QCOMPARE(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QVERIFY(!model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
    }

    // The selection server of a real bet builder: marking a runner repaints its row.
    void selectionServerNotices() {
        norq::test::RecordingHost host;
        BetBuilder builder(host);
        Bound bound(builder.SelectionServer());
        TableModel& model = bound.model;
        QCOMPARE(model.rowCount(), 12);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        builder.toggleSelected(1, 17); // record 5, COL2D
        QVERIFY(!changed.isEmpty());
        const QModelIndex topLeft = changed.first().at(0).toModelIndex();
        QVERIFY(topLeft.row() <= 4 && changed.first().at(1).toModelIndex().row() >= 4);
        QCOMPARE(model.data(model.index(4, model.columnNumber("COL2D") - 1)).toString(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestTableModel)
#include "tst_tablemodel.moc"
