/*
 * Checks how asset paths are parsed and how classes are loaded by path. The first test runs a
 * table of path texts through the parser. The second builds a temporary content directory with one
 * asset file, registers a loader for its kind and follows a class from file to cache to live
 * object, then tries loads that must fail. The content directory and the class cache are
 * process-wide, so the override must be in place before the first load and both are reset at the
 * end.
 */
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(AssetPath, ParsesEngineForms)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bOk;
		const char* Package;
		const char* Object;
		bool bClass;
	};
	// A class is marked by the _C suffix or by a /Script/ path, as with Button. Without a dot the
	// last path segment names the object, so .../level/BolsaMadrid gives BolsaMadrid.
	const FCase Cases[] = {
	    {u"/Game/Geometry/Meshes/WidgetLogin.WidgetLogin_C", true, "/Game/Geometry/Meshes/WidgetLogin", "WidgetLogin_C", true},
	    {u"WidgetBlueprint'/Game/Geometry/Meshes/WidgetLogin.WidgetLogin_C'", true, "/Game/Geometry/Meshes/WidgetLogin", "WidgetLogin_C",
	        true},
	    {u"'/Game/Bolsas/BolsaMadrid/level/BolsaMadrid'", true, "/Game/Bolsas/BolsaMadrid/level/BolsaMadrid", "BolsaMadrid", false},
	    {u"/Game/Geometry/Materials/Blanco.Blanco", true, "/Game/Geometry/Materials/Blanco", "Blanco", false},
	    {u"/Script/UMG.Button", true, "/Script/UMG", "Button", true},
	    {u"/Game/../../etc/passwd", false, "", "", false},
	    {u"Game/NoSlash", false, "", "", false},
	    {u"'/Game/Unclosed", false, "", "", false},
	    {u"", false, "", "", false},
	};
	for (const FCase& C : Cases)
	{
		FAssetPath P;
		ASSERT_EQ(FAssetPath::Parse(C.Text, P), C.bOk) << FString(C.Text).ToUtf8();
		if (C.bOk)
		{
			EXPECT_EQ(P.PackageName.ToUtf8(), C.Package);
			EXPECT_EQ(P.ObjectName.ToUtf8(), C.Object);
			EXPECT_EQ(P.bIsClass, C.bClass);
		}
	}
}

TEST(AssetRegistry, LoadsThroughKindLoadersAndFailsSoftly)
{
	// The process id in the name keeps simultaneous runs out of each other's files.
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kalv-assets-" + std::to_string(::getpid()));
	std::filesystem::create_directories(Dir / "Geometry/Meshes");
	// The part between the asset name and .json selects the loader. An empty JSON object will do,
	// because the loader below does not read the file.
	std::ofstream(Dir / "Geometry/Meshes/WidgetPrueba.testkind.json") << "{}";
	FPaths::SetContentDirOverride(FString(Dir.string()));
	FAssetRegistry::ClearCache();

	int32 Loads = 0;
	FAssetRegistry::RegisterKind(TEXT("testkind"), nullptr,
	    [&Loads](const FString& File, const FAssetPath& Path)
	    {
		    ++Loads;
		    EXPECT_TRUE(File.EndsWith(TEXT("WidgetPrueba.testkind.json")));
		    return FAssetRegistry::MakeGeneratedClass(UTestWindow::StaticClass(), Path, File, nullptr);
	    });

	TArray<FString> Logged;
	const int32 Listener = FLogSink::AddListener([&](const FLogCategory&, ELogVerbosity, const FString& M) { Logged.Add(M); });
	UClass* Generated = StaticLoadClass(UTestWindow::StaticClass(), nullptr, TEXT("/Game/Geometry/Meshes/WidgetPrueba.WidgetPrueba_C"));
	ASSERT_NE(Generated, nullptr);
	EXPECT_TRUE(Generated->IsChildOf(UTestWindow::StaticClass()));
	EXPECT_EQ(Generated->GetNativeClass(), UTestWindow::StaticClass());
	// Cached: the second load reads no file.
	EXPECT_EQ(StaticLoadClass(UObject::StaticClass(), nullptr, TEXT("/Game/Geometry/Meshes/WidgetPrueba.WidgetPrueba_C")), Generated);
	EXPECT_EQ(Loads, 1);
	// The finder gets the path without the _C class name and must still reach the generated class.
	ConstructorHelpers::FClassFinder<UTestWindow> Finder(TEXT("/Game/Geometry/Meshes/WidgetPrueba"));
	EXPECT_TRUE(Finder.Succeeded());

	// An object of the generated class is its native class underneath.
	TObjectPtr<UTestWindow> W = NewObject<UTestWindow>(nullptr, Generated);
	ASSERT_NE(W.Get(), nullptr);
	EXPECT_EQ(W->GetClass(), Generated);
	EXPECT_TRUE(W->CallFunctionByNameWithArguments(TEXT("ButCerrar")));

	// Wrong base, missing file, unknown kind: null and a log line, never a crash.
	EXPECT_EQ(StaticLoadClass(UTestRow::StaticClass(), nullptr, TEXT("/Game/Geometry/Meshes/WidgetPrueba.WidgetPrueba_C")), nullptr);
	EXPECT_EQ(StaticLoadClass(nullptr, nullptr, TEXT("/Game/Geometry/Meshes/Nada.Nada_C")), nullptr);
	EXPECT_EQ(StaticLoadObject(nullptr, nullptr, TEXT("/Game/Geometry/Meshes/WidgetPrueba.WidgetPrueba")), nullptr);
	EXPECT_EQ(StaticLoadClass(nullptr, nullptr, TEXT("/Script/Engine.NoSuchClass")), nullptr);
	FLogSink::RemoveListener(Listener);
	// Each of the four failed loads owes at least one line; more are allowed.
	EXPECT_GE(Logged.Num(), 4);

	// The window must lose its last reference before the collection can reclaim it.
	W = nullptr;
	CollectGarbage();
	FPaths::SetContentDirOverride(FString());
	FAssetRegistry::ClearCache();
	std::filesystem::remove_all(Dir);
}
