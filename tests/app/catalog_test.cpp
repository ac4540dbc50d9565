/*
 * Checks the command catalogue against fixed tables: the main menu's shape, each item's menu and
 * plain texts, status texts and tooltips, both toolbars and the accelerator table. shape and
 * collectItems walk the MenuNode trees from mainMenu. The first flattens a menu into one
 * comparable line, and the second gathers its leaf items for checks item by item. The other tests
 * look texts up by command id and share no state.
 */
#include "TestSupport.h"

#include "app/CommandCatalog.h"
#include "app/CommandIds.h"

#include <QKeySequence>

#include <map>
#include <set>

namespace {

// A menu as one line: items by id, "-" for separators, submenus as
// "Title[...]". Texts of items are checked separately.
QString shape(const std::vector<MenuNode>& nodes)
{
    // Separators become "-", submenus their text followed by their own shape in brackets, and
    // items their id, all joined with spaces. For example, a submenu Export holding a submenu PIC
    // gives "Export[... PIC[33084 33083] 33081]".
    QStringList parts;
    for (const MenuNode& n : nodes) {
        if (n.isSeparator())
            parts << "-";
        else if (n.isSubmenu())
            parts << n.text + "[" + shape(n.children) + "]";
        else
            parts << QString::number(n.id);
    }
    return parts.join(' ');
}

// Depth-first, in menu order: submenus are entered rather than listed, and separators are skipped.
// out holds only leaf items, as pointers into nodes, which must outlive it.
void collectItems(const std::vector<MenuNode>& nodes, std::vector<const MenuNode*>& out)
{
    for (const MenuNode& n : nodes) {
        if (n.isSubmenu())
            collectItems(n.children, out);
        else if (!n.isSeparator())
            out.push_back(&n);
    }
}

// Keys that have no text of their own: every button has at least a tooltip.
const std::set<int> kNoTextIds = {cmd::ContextHelp, cmd::NextPane, cmd::PrevPane};

} // namespace

TEST(CommandCatalog, MainMenuHasItsMenusInOrderWithTheirItemsSeparatorsAndSubmenus)
{
    const std::vector<MenuNode> menu = mainMenu();
    // Each pair is a top-level title and its expected shape. Every top-level node must also be a
    // submenu with id 0.
    const std::vector<std::pair<QString, QString>> expected = {
        {"&File", "57600 - 57601 33007 32954 32953 - 57603 57604 "
                  "Export[Laseranimation Dravik PIC[33084 33083] 33081] 33013 33012 - "
                  "57607 57609 57606 - 57616 - 57665"},
        {"&Edit", "57643 32815 - 57635 57634 57637 32995 - 32795 - 32879 32880 32828 32825 "
                  "32816 - &Overlay[32805 32801 32802 32803 32804 32806 32807 32808] - 32819 - "
                  "32826 - Scanner[32857 32858 32859 32872] - 32867 32958 - "
                  "&Bitmap[32892 32891 - 32893 - 32894 32920 32962] - 32919"},
        {"&View", "59392 59393 - 32836 32837 32960 33001 - 32777 - 32838 - 32900 - 32906 "
                  "Visualizer[33088 33089 33090] 33045 - 57653 32994"},
        {"&Tool", "32776 32786 32771 32910 32774 32773 33006 32772 32794 32775 32835 32781 "
                  "32782 32785 32784 32783 32813 32827 32868 32979 32980 - "
                  "32778 32779 32780 32792"},
        {"&Options", "32793 - 32810 - 32814 - 32848 - 32850 - 32855 - 32870 32887 33072 - "
                     "32907 33031 33034"},
        {"Transform", "32787 32820 - &Wrap onto[32789 32790 33078 32791] - 32796 32799 - "
                      "32809 - 32812 - 32817 32818 - 32821 32822 - 32869 33044 33036 "
                      "SFX[33052] - 32871 32982"},
        {"About", "57664"},
    };
    // The size is asserted first, so the loop never indexes past either list.
    ASSERT_EQ(menu.size(), expected.size());
    for (size_t i = 0; i < menu.size(); ++i) {
        // Failures name the menu they come from.
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(menu[i].text, expected[i].first);
        EXPECT_EQ(menu[i].id, 0);
        EXPECT_TRUE(menu[i].isSubmenu());
        EXPECT_EQ(shape(menu[i].children), expected[i].second);
    }
}

TEST(CommandCatalog, MenuItemsAreUniqueAndEachHasItsText)
{
    const std::vector<MenuNode> menu = mainMenu();
    std::vector<const MenuNode*> items;
    collectItems(menu, items);
    std::set<int> seen;
    for (const MenuNode* n : items) {
        EXPECT_GT(n->id, 0);
        // insert returns false for an id already seen, so an id on two items fails here.
        EXPECT_TRUE(seen.insert(n->id).second) << "repeated id " << n->id;
        EXPECT_FALSE(n->text.isEmpty()) << n->id;
        // The item's own text must equal what commandMenuText gives for its id, and commandText
        // must be non-empty as well.
        EXPECT_EQ(n->text, commandMenuText(n->id)) << n->id;
        EXPECT_FALSE(commandText(n->id).isEmpty()) << n->id;
    }
}

TEST(CommandCatalog, LabelsAreVerbatimAndPlainTextsDropMnemonicAndHint)
{
    struct Case {
        int id;
        const char* menu;
        const char* plain;
    };
    // Each id with its exact menu label and its plain text. The plain text drops the & marker and
    // everything from the tab on, so "&New\tCtrl+N" becomes "New" and "Ti&ps und Tricks..."
    // becomes "Tips und Tricks...". The last two ids have neither text.
    const Case cases[] = {
        {57600, "&New\tCtrl+N", "New"},
        {57604, "Save &As PIC...", "Save As PIC..."},
        {33007, "Browse PIC..", "Browse PIC.."},
        {32995, "Delete\tDel", "Delete"},
        {32879, "Make all points &active\tA", "Make all points active"},
        {32805, "&0\t0", "0"},
        {32857, "&1", "1"},
        {32962, "&Visible\tB", "Visible"},
        {59392, "Tool&bar", "Toolbar"},
        {32900, "&Laser\tSTRG+F1", "Laser"},
        {32848, "&Laser", "Laser"},
        {32906, "P&review window\tP", "Preview window"},
        {32776, "Sele&ct\tS", "Select"},
        {32773, "&Ellipse", "Ellipse"},
        {32813, "&Zoom\tZ", "Zoom"},
        {33031, "Menue Animation", "Menue Animation"},
        {32787, "&Center\tAlt C", "Center"},
        {32982, "ToPoints..", "ToPoints.."},
        {33052, "Remove Double Points", "Remove Double Points"},
        {57664, "&About Vextor...", "About Vextor..."},
        {106, "Ti&ps und Tricks...", "Tips und Tricks..."},
        {32917, "", ""},
        {32967, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commandMenuText(c.id), QString::fromLatin1(c.menu)) << c.id;
        EXPECT_EQ(commandText(c.id), QString::fromLatin1(c.plain)) << c.id;
    }
    // The help popup's title comes from its own function, not from mainMenu.
    EXPECT_EQ(helpPopupText(), "&?");
}

TEST(CommandCatalog, StatusTextsAndToolTipsComeFromTheStringTable)
{
    // For a given id the status text and the tooltip may match or differ. 32977 has both strings
    // yet an empty plain text.
    EXPECT_EQ(commandStatusText(32954), "Open image catalogue");
    EXPECT_EQ(commandToolTip(32954), "Open image catalogue");
    EXPECT_EQ(commandStatusText(32953), "Open Corel Draw PLT file");
    // The status text keeps its spelling; the tooltip is a separate string.
    EXPECT_EQ(commandStatusText(32977), "Controll Center");
    EXPECT_EQ(commandToolTip(32977), "Control Center");
    EXPECT_EQ(commandText(32977), "");
    EXPECT_EQ(commandStatusText(32958), "Global Setting");
    EXPECT_EQ(commandStatusText(106), "Zeigt einen der Tips und Tricks an.");
    // Without a string of its own, a button's tooltip is its menu text.
    EXPECT_EQ(commandStatusText(57603), "");
    EXPECT_EQ(commandToolTip(57603), "Save PIC");
    // Tooltips name the command without the dialog's dots.
    EXPECT_EQ(commandToolTip(57601), "Open PIC");
    EXPECT_EQ(commandToolTip(32867), "Scanning parameter");
    // Buttons without a menu item have a short name and no menu text.
    EXPECT_EQ(commandToolTip(57612), "Send mail");
    EXPECT_EQ(commandToolTip(33024), "Star tool");
    EXPECT_EQ(commandToolTip(32913), "Lock X axis");
    EXPECT_EQ(commandToolTip(32990), "Next catalogue frame");
    EXPECT_EQ(commandText(33024), "");
    // Menu texts that say too little on a button get their own tooltip.
    EXPECT_EQ(commandToolTip(32857), "Scanner 1");
    EXPECT_EQ(commandText(32857), "1");
}

TEST(CommandCatalog, ToolbarsListTheirButtonsInOrder)
{
    // The zeros are part of the expected lists, so they must sit at the same places; the later
    // text check skips them.
    const std::vector<int> main = {57600, 57601, 32954, 32953, 57603, 57612, 0,     32926, 57635,
                                   57634, 57637, 0,     57607, 57609, 0,     57643, 32815, 0,
                                   33013, 33012, 32867, 33039, 32838, 32986, 32990, 32992, 0,
                                   32977, 32900, 32906, 32994, 32793, 32907, 0,     33001, 32962,
                                   32920, 33076, 32795, 33036, 32787, 32820, 32821, 32822, 32812,
                                   32799, 32796, 32809, 0,     32857, 32858, 32859, 32872};
    const std::vector<int> tools = {32776, 32786, 32771, 32910, 32980, 32772, 32773, 33019, 33006,
                                    33015, 33024, 32794, 32774, 32775, 32835, 32781, 32782, 32783,
                                    32784, 32978, 32785, 32813, 32827, 32778, 32779, 32780, 32792,
                                    32868, 0,     32913, 32915, 32916, 0,     32855};
    EXPECT_EQ(mainToolbar(), main);
    EXPECT_EQ(toolsToolbar(), tools);
}

TEST(CommandCatalog, EveryButtonAndKeyHasATextUnlessItIsAKeyKnownToHaveNone)
{
    std::set<int> ids;
    // Ids from both toolbars and every accelerator are pooled in a set, so an id that is both a
    // button and a key is checked once.
    for (int id : mainToolbar())
        if (id)
            ids.insert(id);
    for (int id : toolsToolbar())
        if (id)
            ids.insert(id);
    for (const Accelerator& a : mainAccelerators())
        ids.insert(a.id);
    for (int id : ids) {
        // Ids in kNoTextIds must have an empty tooltip, and every other id a non-empty one.
        if (kNoTextIds.count(id))
            EXPECT_EQ(commandToolTip(id), "") << id;
        else
            EXPECT_FALSE(commandToolTip(id).isEmpty()) << id;
    }
    // Each exempted id must still be a button or a key, so the exemption list cannot hold ids that
    // are neither.
    for (int id : kNoTextIds)
        EXPECT_TRUE(ids.count(id)) << id << " is neither a button nor a key";
}

TEST(CommandCatalog, AcceleratorsKeepTableOrderAndTheSecondPIsNeverReached)
{
    // Entries in table order, with keys written as QKeySequence portable text. P appears twice,
    // first bound to 32795 and later to 32774.
    const std::vector<std::pair<const char*, int>> expected = {
        {"Shift+F1", 57669},
        {"B", 32962},
        {"Ctrl+C", 57634},
        {"Ctrl+X", 57635},
        {"Del", 32995},
        {"A", 32879},
        {"I", 32880},
        {"0", 32805},
        {"1", 32801},
        {"2", 32802},
        {"3", 32803},
        {"4", 32804},
        {"5", 32806},
        {"6", 32807},
        {"7", 32808},
        {"P", 32795},
        {"Ctrl+V", 57637},
        {"Ctrl+Y", 32815},
        {"Ctrl+Shift+Z", 32815},
        {"Ctrl+Z", 57643},
        {"Ctrl+N", 57600},
        {"Ctrl+O", 57601},
        {"Ctrl+P", 57607},
        {"Ctrl+S", 57603},
        {"F6", 57680},
        {"Shift+F6", 57681},
        {"G", 32793},
        {"C", 32773},
        {"L", 32771},
        {"X", 32913},
        {"Y", 32915},
        {"Z", 32916},
        {"Shift+M", 32782},
        {"P", 32774},
        {"R", 32772},
        {"Shift+R", 32784},
        {"Shift+S", 32783},
        {"S", 32776},
        {"Alt+C", 32787},
        {"Alt+M", 32820},
        {"Alt+N", 32809},
        {"Ctrl+Shift+C", 33012},
        {"Ctrl+Shift+V", 33013},
    };
    const std::vector<Accelerator> table = mainAccelerators();
    ASSERT_EQ(table.size(), expected.size());
    // Maps each combined key code to the index of its first entry. The indices of later entries
    // with the same key go to shadowed.
    std::map<int, int> firstEntryOfKey;
    std::vector<size_t> shadowed;
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(QKeySequence(table[i].key).toString(QKeySequence::PortableText),
                  QString::fromLatin1(expected[i].first))
            << i;
        EXPECT_EQ(table[i].id, expected[i].second) << i;
        // emplace leaves the map unchanged and returns false when the key is already present,
        // which is how a repeated key is found.
        if (!firstEntryOfKey.emplace(table[i].key.toCombined(), int(i)).second)
            shadowed.push_back(i);
    }
    // Exactly one entry may be shadowed. It must be the later P bound to cmd::ToolPoint, while the
    // earlier entry for that key must be cmd::EditPaint.
    ASSERT_EQ(shadowed.size(), 1u);
    EXPECT_EQ(table[shadowed[0]].id, cmd::ToolPoint);
    EXPECT_EQ(table[firstEntryOfKey.at(table[shadowed[0]].key.toCombined())].id, cmd::EditPaint);
}
