#include "core/new_project.h"
#include "core/project.h"
#include "core/project_history.h"

#include <QRandomGenerator>
#include <QtTest>
#include <functional>
#include <vector>

// Undo and redo over the project model.
class TestProjectHistory : public QObject {
    Q_OBJECT

private:
    static Project fresh() {
        Project p;
        new_project(p);
        return p;
    }

    // One random edit as a control would make it, through the model's setters (and the
    // slot fields the sound rows write).
    static void random_edit(Project& p, QRandomGenerator& rng) {
        const auto pick = [&](int n) { return int(rng.bounded(n)); };
        const std::vector<std::function<void()>> edits = {
            [&] { p.set_txt_cv(100 + pick(155), pick(300)); },
            [&] { p.set_modus(pick(3)); },
            [&] { p.set_prop3(pick(3)); },
            [&] { p.set_prop2(pick(2)); },
            [&] { p.set_chk_cv100(2 + pick(6), pick(2)); },
            [&] { p.set_zufall(1 + pick(8), pick(4), pick(2)); },
            [&] { p.set_indicators_auto_off(pick(2)); },
            [&] { p.set_txt_cv(147, pick(60)); },
            [&] { p.set_ausgang_funktion(1 + pick(7), pick(15)); },
            [&] { p.set_nautic_list(pick(24), pick(26)); },
            [&] { p.set_nautic_memory(pick(24), pick(2)); },
            [&] { p.set_fg_vw(pick(5)); },
            [&] { p.set_fg_rw(pick(5)); },
            [&] { p.slot(1 + pick(63)).filename = QStringLiteral("/s/%1.wav").arg(pick(9)); },
            [&] { p.slot(1 + pick(63)).filename.clear(); },
            [&] { p.slot(1 + pick(63)).mode = qint16(pick(4)); },
            [&] { p.slot(1 + pick(63)).ausgang ^= qint16(1 << pick(7)); },
        };
        edits[pick(int(edits.size()))]();
    }

private slots:
    // Apply N edits, undo N: the start again, step by step; redo N: the end again.
    void random_sequences() {
        for (quint32 seed = 1; seed <= 40; ++seed) {
            QRandomGenerator rng(seed);
            Project p = fresh();
            ProjectHistory h(p);
            std::vector<Project> states{p};
            const int n = 1 + int(rng.bounded(60));
            for (int i = 0; i < n; ++i) {
                random_edit(p, rng);
                if (h.commit())
                    states.push_back(p);
            }
            const Project end = p;
            for (int i = int(states.size()) - 2; i >= 0; --i) {
                QVERIFY2(h.undo(), qPrintable(QString("seed %1").arg(seed)));
                QVERIFY2(p.same_content(states[i]), qPrintable(QString("seed %1").arg(seed)));
            }
            QVERIFY(!h.undo());
            QVERIFY(!p.projekt_changed);
            for (size_t i = 1; i < states.size(); ++i)
                QVERIFY(h.redo());
            QVERIFY(!h.redo());
            QVERIFY(p.same_content(end));
            QCOMPARE(p.projekt_changed, !states.front().same_content(end));
        }
    }

    // Rules' results come back with the state, not only the CV the control wrote.
    void derived_state_restored() {
        Project p = fresh();
        p.set_modus(Project::Digital);
        p.set_chk_cv101(0, true);
        p.set_txt_cv(254, 90);
        ProjectHistory h(p);
        p.set_modus(Project::Analog);
        h.commit();
        QVERIFY(!p.channel2_thresholds_enabled());
        QVERIFY(h.undo());
        QCOMPARE(p.cv(254), 90);
        QVERIFY(p.zusatzsounds_getauscht());
        QVERIFY(p.channel2_thresholds_enabled());
        QCOMPARE(p.modus(), int(Project::Digital));
    }

    void one_step_per_action() {
        Project p = fresh();
        ProjectHistory h(p);
        const int start = p.cv(110);
        // Keystrokes in one field join; the next field starts a new step.
        for (int v : {1, 12, 123}) {
            p.set_txt_cv(110, v);
            h.commit(110);
        }
        p.set_txt_cv(111, 7);
        h.commit(111);
        // A drag: many writes, one step; nested brackets stay one step.
        h.begin_compound();
        for (int v = 10; v < 20; ++v) {
            p.set_txt_cv(227, v);
            h.begin_compound();
            p.set_txt_cv(228, v + 1);
            h.end_compound();
            QVERIFY(!h.commit());
        }
        h.end_compound();
        // An action that changes nothing is no step.
        p.set_txt_cv(112, p.cv(112));
        QVERIFY(!h.commit());

        QVERIFY(h.undo());
        QCOMPARE(p.cv(227), fresh().cv(227));
        QCOMPARE(p.cv(111), 7);
        QVERIFY(h.undo());
        QCOMPARE(p.cv(111), fresh().cv(111));
        QCOMPARE(p.cv(110), 123);
        QVERIFY(h.undo());
        QCOMPARE(p.cv(110), start);
        QVERIFY(!h.can_undo());
    }

    void saved_state_and_pending_changes() {
        Project p = fresh();
        ProjectHistory h(p);
        int notified = 0;
        h.changed = [&] { ++notified; };
        p.set_txt_cv(120, 5);
        h.commit();
        h.mark_saved();
        p.projekt_changed = false;
        // Typed but not yet committed: undo takes the typing back first.
        p.slot(3).filename = QStringLiteral("/x.wav");
        QVERIFY(h.can_undo());
        QVERIFY(h.undo());
        QVERIFY(p.slot(3).filename.isEmpty());
        QVERIFY(!p.projekt_changed); // back at the saved state
        QVERIFY(h.undo());
        QVERIFY(p.projekt_changed);
        QVERIFY(h.redo());
        QVERIFY(!p.projekt_changed);
        // A new edit drops the steps that could be redone.
        p.set_txt_cv(121, 9);
        QVERIFY(h.commit());
        QVERIFY(!h.can_redo());
        QVERIFY(notified > 0);
        // A new project starts without steps.
        h.reset();
        QVERIFY(!h.can_undo());
        QVERIFY(h.at_saved_state());
    }

    void oldest_steps_dropped() {
        Project p = fresh();
        ProjectHistory h(p);
        for (int i = 1; i <= ProjectHistory::max_steps + 5; ++i) {
            p.set_txt_cv(130, i);
            h.commit();
        }
        int undone = 0;
        while (h.undo())
            ++undone;
        QCOMPARE(undone, ProjectHistory::max_steps);
        QCOMPARE(p.cv(130), 5);
    }
};

QTEST_GUILESS_MAIN(TestProjectHistory)
#include "tst_project_history.moc"
