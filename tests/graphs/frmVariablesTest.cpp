// The variables dialog's three lists and what it hands to a sorted record source.
#include "graphs/frmVariables.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

TEST(frmVariables, ListsHoldTheSameNamesAndReportTheChoices) {
    data::State().Reset();
    graphs::frmVariables& f = graphs::frmVariables::Instance();
    EXPECT_EQ(f.caption(), "Select Variables For Plot");
    EXPECT_FALSE(f.cmbZ().Enabled()); // only a Z command switches it on
    for (const char* name : {"Observation", "Time", "Value"}) f.AddFieldName(name);
    for (forms::ListControl* l : {&f.cmbX(), &f.cmbY(), &f.cmbZ()}) {
        ASSERT_EQ(l->ListCount(), 3);
        EXPECT_EQ(l->List(2), "Value");
    }
    EXPECT_EQ(f.SelectedX(), "");
    f.cmbX().setListIndex(1);
    f.cmbZ().setListIndex(2);
    f.cmbY().setSelected(0, true);
    f.cmbY().setSelected(2, true);
    EXPECT_EQ(f.SelectedX(), "Time");
    EXPECT_EQ(f.SelectedY(), (QStringList{"Observation", "Value"}));
    // A sorted record source asks the dialog for its Z and X names.
    ASSERT_TRUE(data::State().SelectedZName);
    EXPECT_EQ(data::State().SelectedZName(), "Value");
    EXPECT_EQ(data::State().SelectedXName(), "Time");
    f.ClearLists();
    EXPECT_EQ(f.cmbY().ListCount(), 0);
    EXPECT_EQ(f.SelectedX(), "");
    forms::Forms::destroyAll();
}

} // namespace
