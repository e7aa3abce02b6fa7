/*
 * Checks widget layout files against a JSON contract and checks what the layout loader does with
 * bad input. The first test walks the content folder, turns each file path into an asset path,
 * loads its class, filters the load errors and compares the named children with the contract. The
 * other two send a broken layout, and single settings written as JSON text, to the loader and look
 * at both the errors and the values the widgets keep. The contract itself must parse before
 * anything else is checked.
 */
#include "TestWidgets.h"
#include "UMG/WidgetLayout.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

// Every layout file under Content/ must load cleanly and give the classes, child names and kinds the
// code relies on (layout-contracts.json): a renamed or retyped child fails here.
namespace
{
	using json = nlohmann::json;

	json ReadContracts()
	{
		// Exceptions are off and comments are allowed in the file. A missing or malformed file
		// therefore gives a discarded value instead of a throw, and the caller has to test
		// is_object() before it indexes the result.
		std::ifstream In(std::string(KALV_SOURCE_DIR) + "/Tests/Platform/UMG/layout-contracts.json");
		return json::parse(In, nullptr, false, true);
	}

	UClass* KindClass(const FString& Kind)
	{
		// Keys are lower case because the lookup lowers the kind first. Both editable text kinds
		// map to the shared base UEditableTextBase, so the contract accepts either control for
		// either word.
		static const std::map<std::string, const TCHAR*> Kinds = {{"button", TEXT("UButton")}, {"border", TEXT("UBorder")},
		    {"text block", TEXT("UTextBlock")}, {"rich text", TEXT("URichTextBlock")}, {"editable text", TEXT("UEditableTextBase")},
		    {"multi-line editable text", TEXT("UEditableTextBase")}, {"check box", TEXT("UCheckBox")}, {"spin box", TEXT("USpinBox")},
		    {"combo box", TEXT("UComboBoxString")}, {"menu anchor", TEXT("UMenuAnchor")}, {"scroll box", TEXT("UScrollBox")},
		    {"size box", TEXT("USizeBox")}, {"scale box", TEXT("UScaleBox")}, {"image", TEXT("UImage")},
		    {"canvas panel", TEXT("UCanvasPanel")}, {"vertical box", TEXT("UVerticalBox")}, {"horizontal box", TEXT("UHorizontalBox")},
		    {"grid panel", TEXT("UGridPanel")}, {"uniform grid", TEXT("UUniformGridPanel")}, {"overlay", TEXT("UOverlay")},
		    {"wrap box", TEXT("UWrapBox")}, {"widget switcher", TEXT("UWidgetSwitcher")}, {"spacer", TEXT("USpacer")},
		    {"panel", TEXT("UPanelWidget")}, {"user widget", TEXT("UUserWidget")}};
		const auto It = Kinds.find(Kind.ToLower().ToUtf8());
		// A word outside the table is taken as a class name just as written, so a contract can ask
		// for a project class directly. The caller handles null.
		return FClassRegistry::FindClass(It != Kinds.end() ? FString(It->second) : Kind);
	}

	// "/Game/A/B" for Content/A/B.widget.json.
	FString AssetPathOf(const std::filesystem::path& File, const std::filesystem::path& Content)
	{
		std::string Rel = std::filesystem::relative(File, Content).generic_string();
		// The suffix is cut by length alone, without a look at the text, so callers must pass only
		// files that end in ".widget.json".
		Rel = Rel.substr(0, Rel.size() - std::string(".widget.json").size());
		const std::string Name = std::filesystem::path(Rel).filename().string();
		// The full result names the class inside the asset: Content/A/B.widget.json gives Rel
		// "A/B" and Name "B", hence "/Game/A/B.B_C". Paths in the contract file have to be written
		// in this form to match.
		return FString("/Game/" + Rel + "." + Name + "_C");
	}
}

TEST(LayoutContractTest, EveryLayoutLoadsAndGivesTheChildrenTheCodeNeeds)
{
	const json Contracts = ReadContracts();
	ASSERT_TRUE(Contracts.is_object()) << "layout-contracts.json does not parse";
	std::set<FString> Fixtures;
	// Indexing a const json does not add a missing key, so "fixtures" and "layouts" must both be
	// present in the contract file.
	for (const json& F : Contracts["fixtures"])
	{
		Fixtures.insert(FString(F.get<std::string>()));
	}
	std::map<FString, json> ByPath;
	for (const json& L : Contracts["layouts"])
	{
		// A path listed twice keeps its last entry and counts once in ByPath.size(), which the
		// final check relies on.
		ByPath[FString(L["path"].get<std::string>())] = L;
	}

	const std::filesystem::path Content(FPaths::ProjectContentDir().ToUtf8());
	int32 Checked = 0;
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(Content))
	{
		const std::string Name = Entry.path().filename().string();
		if (!Entry.is_regular_file() || !Name.ends_with(".widget.json"))
		{
			continue;
		}
		const FString Path = AssetPathOf(Entry.path(), Content);
		// Fixtures are skipped before they load, so a layout that is broken on purpose can be
		// listed there without failing this test.
		if (Fixtures.count(Path))
		{
			continue;
		}
		SCOPED_TRACE(Path.ToUtf8());
		auto Contract = ByPath.find(Path);
		// EXPECT, not ASSERT: a layout without a contract still gets its load and its errors
		// checked. The test against end() further down then stops before the iterator is
		// dereferenced.
		EXPECT_NE(Contract, ByPath.end()) << "no contract for this layout in layout-contracts.json";
		UClass* Class = FAssetRegistry::LoadClass(Path);
		ASSERT_NE(Class, nullptr);
		UClass* Native = nullptr;
		TArray<FWidgetLayoutEntry> Widgets;
		ASSERT_TRUE(KalvDescribeWidgetLayout(Class, Native, Widgets));
		// The native class may live in a module this binary does not link; then its events are checked where it does.
		std::ifstream In(Entry.path());
		const json File = json::parse(In, nullptr, false, true);
		// The name is read from the file's text because it is needed even when this binary has no
		// such class to load.
		const FString NamedClass = File.contains("class") ? FString(File["class"].get<std::string>()) : FString();
		const bool bClassLinked = FClassRegistry::FindClass(NamedClass) != nullptr;
		for (const FString& Error : KalvGetWidgetLayoutErrors(Class))
		{
			// Errors are sorted by their wording, so these phrases must follow the loader's
			// messages. With the class not linked, a "has no function" error is passed over, while
			// an "unknown key" error still fails.
			const bool bNeedsClass = Error.Contains(TEXT("unknown class")) || Error.Contains(TEXT(" has no function ")) ||
			                         Error.Contains(TEXT("takes other arguments"));
			if (bClassLinked || !bNeedsClass)
			{
				ADD_FAILURE() << Error.ToUtf8();
			}
		}
		if (Contract == ByPath.end())
		{
			continue;
		}
		EXPECT_EQ(NamedClass, FString(Contract->second["class"].get<std::string>()));
		for (auto It = Contract->second["children"].begin(); It != Contract->second["children"].end(); ++It)
		{
			const FString ChildName(It.key());
			const FString Kind(It.value().get<std::string>());
			// Names must match in case too: "butok" in a layout does not satisfy "ButOk" in the
			// contract.
			const FWidgetLayoutEntry* Found =
			    Widgets.FindByPredicate([&](const FWidgetLayoutEntry& E) { return E.Name.Equals(ChildName, ESearchCase::CaseSensitive); });
			if (!Found)
			{
				ADD_FAILURE() << "no child \"" << ChildName.ToUtf8() << "\"";
				// A missing child is recorded and the remaining children are still checked. An
				// unknown kind, below, ends the test instead, because then the contract itself is
				// wrong.
				continue;
			}
			UClass* Expected = KindClass(Kind);
			ASSERT_NE(Expected, nullptr) << "unknown kind \"" << Kind.ToUtf8() << "\" in the contract";
			// A derived class is enough: a UVerticalBox passes for the kind "panel", since it is a
			// UPanelWidget.
			EXPECT_TRUE(Found->Class && Found->Class->IsChildOf(Expected))
			    << ChildName.ToUtf8() << " is a " << Found->Type.ToUtf8() << ", the code needs a " << Kind.ToUtf8();
		}
		++Checked;
	}
	// Catches contracts whose layout file is gone. With ten contracts and nine matching files
	// Checked is 9, and 9 >= 10 fails.
	EXPECT_GE(Checked, int32(ByPath.size()));
}

TEST(LayoutContractTest, BrokenLayoutReportsEachProblemAndStillGivesAUsableWidget)
{
	UClass* Class = FAssetRegistry::LoadClass(TEXT("/Game/Test/UMG/TestBroken.TestBroken_C"));
	ASSERT_NE(Class, nullptr);
	EXPECT_TRUE(Class->IsChildOf(UUserWidget::StaticClass()));
	const TArray<FString>& Errors = KalvGetWidgetLayoutErrors(Class);
	// Each entry is only a part of an error line, so the text around it may change. Errors beyond
	// these do not fail the test.
	const TCHAR* Expected[] = {TEXT("unknown class \"UKalvNoSuchClass\""), TEXT("unknown key \"extra\""),
	    TEXT("unknown widget type \"NoSuchControl\""), TEXT("setting \"visibility\""), TEXT("setting \"text\""),
	    TEXT("unknown setting \"colour\""), TEXT("used twice"), TEXT("slot setting \"position\""), TEXT("has no function NoExiste"),
	    TEXT("has no event \"OnNada\""), TEXT("holds one child"), TEXT("contains itself")};
	for (const TCHAR* E : Expected)
	{
		EXPECT_TRUE(Errors.ContainsByPredicate([E](const FString& Line) { return Line.Contains(FString(E)); }))
		    << "missing error: " << FString(E).ToUtf8();
	}
	// The unknown control became a panel that keeps its name and children; good settings stayed.
	UUserWidget* W = CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), Class);
	ASSERT_NE(W, nullptr);
	EXPECT_NE(Cast<UPanelWidget>(W->GetWidgetFromName(FName(TEXT("Desconocido")))), nullptr);
	EXPECT_NE(W->GetWidgetFromName(FName(TEXT("Dentro"))), nullptr);
	UTextBlock* Bad = Cast<UTextBlock>(W->GetWidgetFromName(FName(TEXT("TextMal"))));
	ASSERT_NE(Bad, nullptr);
	EXPECT_EQ(Bad->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	// A border takes a single child, so the count stays at one next to the "holds one child"
	// error.
	EXPECT_EQ(Cast<UBorder>(W->GetWidgetFromName(FName(TEXT("BorderDos"))))->GetChildrenCount(), 1);
	// A file that is not JSON at all gives no class, and no crash.
	EXPECT_EQ(FAssetRegistry::LoadClass(TEXT("/Game/Test/UMG/TestNotJson.TestNotJson_C")), nullptr);
}

TEST(LayoutContractTest, SettingsFromCodeReadLikeTheFile)
{
	struct FCase
	{
		const TCHAR* Key;
		const TCHAR* Value;
		bool bOk;
	};
	// Values are JSON text, so a string carries its own inner quotes. The cases run in order on
	// one border, and each bad value for visibility, colour or padding follows a good one: "Gone"
	// is refused after "hidden" was set. Keep that order, or the final checks no longer show that
	// a refused value leaves the earlier one alone.
	const FCase Cases[] = {{TEXT("visibility"), TEXT("\"hidden\""), true}, {TEXT("visibility"), TEXT("\"Gone\""), false},
	    {TEXT("brushColor"), TEXT("\"#00FF00\""), true}, {TEXT("brushColor"), TEXT("[1, 0]"), false},
	    {TEXT("padding"), TEXT("[1, 2, 3, 4]"), true}, {TEXT("padding"), TEXT("[1, 2, 3]"), false},
	    {TEXT("noSuchSetting"), TEXT("1"), false}, {TEXT("renderOpacity"), TEXT("\"x\""), false}};
	UBorder* Border = NewObject<UBorder>();
	for (const FCase& C : Cases)
	{
		FString Error;
		EXPECT_EQ(KalvApplyWidgetSetting(Border, C.Key, C.Value, Error), C.bOk)
		    << FString(C.Key).ToUtf8() << " = " << FString(C.Value).ToUtf8();
		// Error is fresh for each case, so success must leave it empty and failure must fill it.
		EXPECT_EQ(Error.IsEmpty(), C.bOk);
	}
	EXPECT_EQ(Border->GetVisibility(), ESlateVisibility::Hidden);
	// Exact comparison works because the channels are 0 and 255, which convert to exactly 0.0 and
	// 1.0.
	EXPECT_EQ(Border->GetBrushColor(), FLinearColor(FColor(0, 255, 0)));
	EXPECT_EQ(Border->GetPadding(), FMargin(1, 2, 3, 4));
}
