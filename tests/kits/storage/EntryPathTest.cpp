/*
 * Exercises refs, entries and paths on real files below a temporary home. Names under /boot/home
 * are mapped into that home before they are compared, and refs, entries and paths are converted
 * into one another to show that they agree on the result. Objects that were never set, the root
 * folder and bad arguments each have their own expected status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Entry.h"
#include "Path.h"
#include "TempHome.h"

namespace {

class EntryPathTest : public TempHomeTest {};

TEST_F(EntryPathTest, RefsForPathsAreMappedAbsoluteAndNormalised) {
    entry_ref ref;
    // /boot/home/config/settings becomes .config in the test's home, the doubled slash collapses,
    // and x/.. cancels out.
    EXPECT_EQ(get_ref_for_path("/boot/home/config/settings//x/../Verbarium.xml", &ref), B_OK);
    EXPECT_EQ(ref.path.String(), InHome(".config/Verbarium.xml"));
    EXPECT_STREQ(ref.Name(), "Verbarium.xml");

    // A relative name is taken from the current folder, so the test moves into the home first.
    ASSERT_EQ(chdir(home.c_str()), 0);
    EXPECT_EQ(get_ref_for_path("upgradescript7", &ref), B_OK);
    EXPECT_EQ(ref.path.String(), InHome("upgradescript7"));

    EXPECT_EQ(get_ref_for_path("", &ref), B_BAD_VALUE);
    EXPECT_EQ(get_ref_for_path("/tmp", nullptr), B_BAD_VALUE);
}

TEST_F(EntryPathTest, EntryParentPathAndName) {
    std::filesystem::create_directories(InHome("bin"));
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(InHome("bin/verbarium")) << "#!/bin/sh\n";
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(InHome("bin/verbarium").c_str(), &ref), B_OK);

    BEntry entry(&ref);
    ASSERT_EQ(entry.InitCheck(), B_OK);
    EXPECT_TRUE(entry.Exists());
    char name[B_FILE_NAME_LENGTH];
    EXPECT_EQ(entry.GetName(name), B_OK);
    EXPECT_STREQ(name, "verbarium");
    // Ref to entry and back must give an equal ref.
    entry_ref back;
    EXPECT_EQ(entry.GetRef(&back), B_OK);
    EXPECT_EQ(back, ref);

    BEntry parent;
    ASSERT_EQ(entry.GetParent(&parent), B_OK);
    BPath path;
    ASSERT_EQ(parent.GetPath(&path), B_OK);
    EXPECT_EQ(path.Path(), InHome("bin"));
    EXPECT_STREQ(path.Leaf(), "bin");

    // Walking up ends at the root, which has no parent.
    BEntry root("/");
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
    BEntry top("/tmp");
    // The same object is filled again after the failed call above.
    ASSERT_EQ(top.GetParent(&parent), B_OK);
    ASSERT_EQ(parent.GetPath(&path), B_OK);
    EXPECT_STREQ(path.Path(), "/");
}

TEST_F(EntryPathTest, EntriesNeedNotExistAndCanBeRemoved) {
    BEntry entry(InHome("later").c_str());
    // An entry is valid as soon as it has a path; whether something is there is a separate
    // question.
    EXPECT_EQ(entry.InitCheck(), B_OK);
    EXPECT_FALSE(entry.Exists());
    EXPECT_EQ(entry.Remove(), B_ENTRY_NOT_FOUND);

    std::ofstream(InHome("later")) << "x";
    // The entry was made before the file, so Exists has to look at the disk on each call.
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(entry.Remove(), B_OK);
    EXPECT_FALSE(std::filesystem::exists(InHome("later")));

    std::filesystem::create_directories(InHome("folder"));
    // The folder is empty, and Remove takes it as it takes a file.
    EXPECT_EQ(BEntry(InHome("folder").c_str()).Remove(), B_OK);
    EXPECT_FALSE(std::filesystem::exists(InHome("folder")));

    BEntry unset;
    EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
    EXPECT_FALSE(unset.Exists());
    BPath path;
    EXPECT_EQ(unset.GetPath(&path), B_NO_INIT);
}

TEST_F(EntryPathTest, PathSetToAppendLeafAndParent) {
    BPath path("/boot/home", "config/settings");
    ASSERT_EQ(path.InitCheck(), B_OK);
    // The mapping applies to the joined path: the folder and the leaf together name the settings
    // folder.
    EXPECT_EQ(path.Path(), InHome(".config"));
    EXPECT_EQ(path.Append("Verbarium.xml"), B_OK);
    EXPECT_EQ(path.Path(), InHome(".config/Verbarium.xml"));
    EXPECT_STREQ(path.Leaf(), "Verbarium.xml");
    // Only relative names can be appended; the refusal leaves the path as it was, which the next
    // line checks.
    EXPECT_EQ(path.Append("/absolute"), B_BAD_VALUE);
    EXPECT_EQ(path.Path(), InHome(".config/Verbarium.xml"));

    BPath parent;
    ASSERT_EQ(path.GetParent(&parent), B_OK);
    EXPECT_EQ(parent.Path(), InHome(".config"));
    // A path may be its own parent's destination.
    ASSERT_EQ(parent.GetParent(&parent), B_OK);
    EXPECT_EQ(parent.Path(), home);

    BPath root("/");
    // The root has an empty leaf, while a path never set has a null one.
    EXPECT_STREQ(root.Leaf(), "");
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);

    entry_ref ref(InHome("a/b").c_str());
    EXPECT_EQ(BPath(&ref).Path(), InHome("a/b"));

    BPath unset;
    EXPECT_EQ(unset.Path(), nullptr);
    EXPECT_EQ(unset.Leaf(), nullptr);
    EXPECT_EQ(unset.Append("x"), B_NO_INIT);
    // The leaf given to the constructor must be relative too, and here the error shows in
    // InitCheck.
    EXPECT_EQ(BPath("/x", "/y").InitCheck(), B_BAD_VALUE);
}

} // namespace
