#include "TestObjects.h"

#include <gtest/gtest.h>

namespace
{
	TArray<FString> PropertyNames(const UStruct* S)
	{
		TArray<FString> Names;
		for (const FProperty* P : S->GetProperties())
		{
			Names.Add(P->GetName());
		}
		return Names;
	}

	class ObjectTest : public ::testing::Test
	{
	protected:
		void TearDown() override { CollectGarbage(); }
	};
}

TEST_F(ObjectTest, ClassesKnowTheirHierarchyAndProperties)
{
	TObjectPtr<UTestChildWindow> W = NewObject<UTestChildWindow>();
	EXPECT_TRUE(W->IsA<UTestWindow>());
	EXPECT_TRUE(W->IsA<UObject>());
	EXPECT_FALSE(W->IsA<UTestRow>());
	EXPECT_EQ(Cast<UTestWindow>(W.Get()), W.Get());
	EXPECT_EQ(Cast<UTestRow>(W.Get()), nullptr);
	EXPECT_EQ(Cast<UTestRow>(static_cast<UObject*>(nullptr)), nullptr);

	// Declaration order, base class first.
	EXPECT_EQ(PropertyNames(UTestChildWindow::StaticClass()),
	    (TArray<FString>{TEXT("Value"), TEXT("Ratio"), TEXT("Title"), TEXT("Rows"), TEXT("Held"), TEXT("Part"), TEXT("Extra")}));
	EXPECT_EQ(PropertyNames(FTestRecord::StaticStruct()),
	    (TArray<FString>{TEXT("Count"), TEXT("Price"), TEXT("bActive"), TEXT("Name"), TEXT("Position"), TEXT("Inner"), TEXT("Items")}));

	const FProperty* Items = FTestRecord::StaticStruct()->FindPropertyByName(TEXT("items"));
	ASSERT_NE(Items, nullptr);
	EXPECT_EQ(Items->Kind, EPropertyKind::Array);
	EXPECT_EQ(Items->Inner->Kind, EPropertyKind::Struct);
	EXPECT_EQ(Items->Inner->GetStruct(), FTestInner::StaticStruct());
	EXPECT_EQ(FTestRecord::StaticStruct()->FindPropertyByName(TEXT("Position"))->GetStruct(), TBaseStructure<FVector2D>::Get());
	EXPECT_EQ(UTestWindow::StaticClass()->FindPropertyByName(TEXT("Rows"))->Inner->GetPropertyClass(), UTestRow::StaticClass());

	// Values are reached through the property, in objects and records alike.
	W->Extra = 42;
	const FProperty* Extra = UTestChildWindow::StaticClass()->FindPropertyByName(TEXT("Extra"));
	EXPECT_EQ(*Extra->ValuePtr<int64>(static_cast<UObject*>(W.Get())), 42);
	FTestRecord R;
	*FTestRecord::StaticStruct()->FindPropertyByName(TEXT("Count"))->ValuePtr<int32>(&R) = 9;
	EXPECT_EQ(R.Count, 9);

	// Found by name without regard to case, and by the engine's short names.
	EXPECT_EQ(FClassRegistry::FindClass(TEXT("UTestWindow")), UTestWindow::StaticClass());
	EXPECT_EQ(FClassRegistry::FindClass(TEXT("testwindow")), UTestWindow::StaticClass());
	EXPECT_EQ(FClassRegistry::FindClass(TEXT("/Script/Kalvenorith.TestWindow")), UTestWindow::StaticClass());
	EXPECT_EQ(FClassRegistry::FindClass(TEXT("Nope")), nullptr);

	// A base-class reference takes a subclass reference.
	TObjectPtr<UTestWindow> AsBase;
	AsBase = W;
	EXPECT_EQ(AsBase.Get(), W.Get());
	const TArray<int32> Values{1, 2, 3};
	EXPECT_EQ(*Values.FindByPredicate([](int32 V) { return V > 1; }), 2);

	// A subobject made in the constructor has the object as its outer.
	ASSERT_NE(W->Part.Get(), nullptr);
	EXPECT_EQ(W->Part->GetOuter(), W.Get());
	EXPECT_TRUE(W->Part->GetPathName().EndsWith(TEXT(".Part")));
	EXPECT_EQ(NewObject<UTestRow>(nullptr, UTestWindow::StaticClass()), nullptr); // not a row class
}

TEST_F(ObjectTest, CallByNameWithArguments)
{
	TObjectPtr<UTestWindow> W = NewObject<UTestWindow>();
	struct FCase
	{
		const TCHAR* Command;
		bool bCalled;
		int32 Value;
		float Ratio;
		const char* Title;
	};
	const FCase Cases[] = {
	    {u"SetValues 3 2.5 hola", true, 3, 2.5f, "hola"},
	    {u"setvalues -4 0.25 \"dos palabras\"", true, -4, 0.25f, "dos palabras"},
	    {u"SetValues x 1 y", false, -4, 0.25f, "dos palabras"},   // an int that does not read
	    {u"SetValues 1 2", false, -4, 0.25f, "dos palabras"},     // too few
	    {u"SetValues 1 2 3 4", false, -4, 0.25f, "dos palabras"}, // too many
	    {u"Missing 1", false, -4, 0.25f, "dos palabras"},
	    {u"", false, -4, 0.25f, "dos palabras"},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(W->CallFunctionByNameWithArguments(C.Command), C.bCalled) << FString(C.Command).ToUtf8();
		EXPECT_EQ(W->Value, C.Value);
		EXPECT_FLOAT_EQ(W->Ratio, C.Ratio);
		EXPECT_EQ(W->Title.ToUtf8(), C.Title);
	}
	EXPECT_TRUE(W->CallFunctionByNameWithArguments(TEXT("ButCerrar")));
	EXPECT_EQ(W->Clicks, 1);

	int32 Result = 0;
	EXPECT_TRUE(W->CallFunctionByName(TEXT("Twice"), &Result, 21));
	EXPECT_EQ(Result, 42);
	float Wrong = 0;
	EXPECT_FALSE(W->CallFunctionByName(TEXT("Twice"), &Wrong, 21)); // another signature
	// A subclass inherits its base's functions.
	TObjectPtr<UTestChildWindow> C = NewObject<UTestChildWindow>();
	EXPECT_TRUE(C->CallFunctionByNameWithArguments(TEXT("ButCerrar")));
	EXPECT_EQ(C->Clicks, 1);
}

TEST_F(ObjectTest, DynamicDelegatesBindByName)
{
	TDynamicMulticastDelegate<void()> OnClicked;
	TObjectPtr<UTestWindow> W = NewObject<UTestWindow>();
	OnClicked.AddDynamic(W.Get(), &UTestWindow::ButCerrar);
	OnClicked.AddUniqueDynamic(W.Get(), &UTestWindow::ButCerrar);
	EXPECT_EQ(OnClicked.Num(), 1);
	OnClicked.Broadcast();
	EXPECT_EQ(W->Clicks, 1);

	// By name: a name the class lacks is skipped without a word; so is another signature.
	TDynamicDelegate<void()> ByName;
	ByName.BindUFunction(W.Get(), TEXT("NoSuchHandler"));
	EXPECT_FALSE(ByName.IsBound());
	EXPECT_FALSE(ByName.ExecuteIfBound());
	ByName.BindUFunction(W.Get(), TEXT("Twice"));
	EXPECT_FALSE(ByName.IsBound());
	ByName.BindUFunction(W.Get(), TEXT("butcerrar"));
	EXPECT_TRUE(ByName.ExecuteIfBound());
	EXPECT_EQ(W->Clicks, 2);

	TDynamicDelegate<int32(int32)> WithReturn;
	WithReturn.BindUFunction(W.Get(), TEXT("Twice"));
	EXPECT_EQ(WithReturn.Execute(5), 10);

	// Once the object is garbage, every binding to it does nothing.
	UTestWindow* Raw = W.Get();
	Raw->MarkAsGarbage();
	OnClicked.Broadcast();
	EXPECT_FALSE(ByName.ExecuteIfBound());
	EXPECT_EQ(WithReturn.Execute(5), 0);
	EXPECT_EQ(Raw->Clicks, 2);

	// Native delegates bound to an object are dropped the same way.
	TObjectPtr<UTestWindow> Other = NewObject<UTestWindow>();
	TDelegate<void()> Native;
	Native.BindUObject(Other.Get(), &UTestWindow::ButCerrar);
	EXPECT_TRUE(Native.ExecuteIfBound());
	Other->MarkAsGarbage();
	EXPECT_FALSE(Native.ExecuteIfBound());
}

TEST_F(ObjectTest, UnreferencedObjectsAreReclaimedAtCollectionOnly)
{
	const int32 Before = FUObjectArray::Get().GetObjectCount();
	UTestWindow* Loose = NewObject<UTestWindow>();
	TWeakObjectPtr<UTestWindow> WeakLoose(Loose);
	TObjectPtr<UTestWindow> Kept = NewObject<UTestWindow>();
	TWeakObjectPtr<UTestWindow> WeakKept(Kept);
	// Nothing is reclaimed in the middle of the code that made it.
	EXPECT_TRUE(WeakLoose.IsValid());
	EXPECT_EQ(FUObjectArray::Get().GetObjectCount(), Before + 2);

	CollectGarbage();
	EXPECT_FALSE(WeakLoose.IsValid());
	EXPECT_TRUE(WeakLoose.IsStale());
	EXPECT_TRUE(WeakKept.IsValid());

	// A reused slot does not bring an old weak pointer back to life.
	TObjectPtr<UTestWindow> Newcomer = NewObject<UTestWindow>();
	EXPECT_FALSE(WeakLoose.IsValid());

	// Garbage reads empty at once, even while something still holds it.
	Kept->MarkAsGarbage();
	EXPECT_FALSE(WeakKept.IsValid());
	EXPECT_FALSE(IsValid(Kept.Get()));
	EXPECT_EQ(Kept->DestroyCount, 1);
	Kept = nullptr;
	Newcomer = nullptr;
	CollectGarbage();
	EXPECT_EQ(FUObjectArray::Get().GetObjectCount(), Before);

	// Rooted objects survive without references.
	UTestWindow* Rooted = NewObject<UTestWindow>();
	Rooted->AddToRoot();
	CollectGarbage();
	TWeakObjectPtr<UTestWindow> WeakRooted(Rooted);
	EXPECT_TRUE(WeakRooted.IsValid());
	Rooted->RemoveFromRoot();
	CollectGarbage();
	EXPECT_FALSE(WeakRooted.IsValid());
}

TEST_F(ObjectTest, ManyWindowsAndRowsOpenedAndClosedDoNotGrow)
{
	const int32 Baseline = FUObjectArray::Get().GetObjectCount();
	TObjectPtr<UTestWindow> Desktop = NewObject<UTestWindow>();
	TArray<TWeakObjectPtr<UTestRow>> SomeRows;
	for (int32 Frame = 0; Frame < 3000; ++Frame)
	{
		// A window with rows that point back at it; a cycle of strong references through Held.
		TObjectPtr<UTestWindow> Window = NewObject<UTestWindow>();
		for (int32 I = 0; I < 10; ++I)
		{
			UTestRow* Row = NewObject<UTestRow>(Window.Get());
			Row->Window = Window.Get();
			Window->Rows.Add(Row);
			if (Frame % 500 == 0 && I == 0)
			{
				SomeRows.Add(Row);
			}
		}
		TObjectPtr<UTestChildWindow> Partner = NewObject<UTestChildWindow>();
		Partner->Held = Window.Get();
		Window->Held = Partner.Get();
		Desktop->Held = Window.Get();
		// Closing: the window is destroyed, which releases its references and breaks the cycle.
		if (Frame % 2 == 1)
		{
			Desktop->Held = nullptr;
			Window->MarkAsGarbage();
		}
		else
		{
			Window->Rows.RemoveAt(0, 5);
			Window->MarkAsGarbage();
			Desktop->Held = nullptr;
		}
		Window = nullptr;
		Partner = nullptr;
		CollectGarbage();
		ASSERT_LE(FUObjectArray::Get().GetObjectCount(), Baseline + 1) << "frame " << Frame;
	}
	for (const TWeakObjectPtr<UTestRow>& Row : SomeRows)
	{
		EXPECT_FALSE(Row.IsValid());
	}
	Desktop = nullptr;
	CollectGarbage();
	EXPECT_EQ(FUObjectArray::Get().GetObjectCount(), Baseline);
}

TEST_F(ObjectTest, AHandlerMayDestroyItsOwnObject)
{
	TDynamicMulticastDelegate<void()> OnClicked;
	TObjectPtr<UTestWindow> W = NewObject<UTestWindow>();
	TWeakObjectPtr<UTestWindow> Weak(W);
	TDelegate<void()> CloseSelf;
	UTestWindow* Raw = W.Get();
	OnClicked.AddDynamic(Raw, &UTestWindow::ButCerrar);
	TMulticastDelegate<void()> Native;
	Native.AddLambda(
	    [&]
	    {
		    W = nullptr; // last reference gone inside the handler
		    Raw->MarkAsGarbage();
		    OnClicked.Broadcast(); // the object is still memory-safe until the frame ends
	    });
	Native.Broadcast();
	EXPECT_EQ(Raw->Clicks, 0);
	EXPECT_FALSE(Weak.IsValid());
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
}
