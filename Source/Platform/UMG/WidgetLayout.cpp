#include "UMG/WidgetLayout.h"

#include "Engine/MaterialInterface.h"
#include "Render2D/Font.h"
#include "Render2D/Texture.h"
#include "UMG/TextWidgets.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogWidgetLayout, Log, All);

using json = nlohmann::json;

template <typename D>
struct FKalvDelegateSignature;
template <typename R, typename... A>
struct FKalvDelegateSignature<TDynamicDelegate<R(A...)>>
{
	using Type = R(std::decay_t<A>...);
};

namespace
{
	// ---- Layout data held by a generated class ----

	struct FLayoutEvent
	{
		FString Event;
		FName Function;
	};

	struct FLayoutNode
	{
		FString Name;
		FString Type;
		UClass* Class = nullptr;
		json Settings = json::object();
		json Slot = json::object();
		TArray<FLayoutEvent> Events;
		TArray<std::shared_ptr<FLayoutNode>> Children;
	};

	struct FWidgetLayoutData
	{
		FString File;
		UClass* NativeClass = nullptr;
		std::shared_ptr<FLayoutNode> Root;
		TArray<FString> Errors;
	};

	const FWidgetLayoutData* LayoutOf(const UClass* Class)
	{
		for (const UClass* C = Class; C; C = C->GetSuperClass())
		{
			if (C->HasAnyClassFlags(CLASS_AssetGenerated) && C->AssetData && C->AssetFile.EndsWith(TEXT(".widget.json")))
			{
				return static_cast<const FWidgetLayoutData*>(C->AssetData.get());
			}
		}
		return nullptr;
	}

	FString Lower(const FString& S) { return S.ToLower(); }

	FString Dump(const json& J)
	{
		std::string S = J.dump();
		if (S.size() > 60)
		{
			S = S.substr(0, 57) + "...";
		}
		return FString(S);
	}

	// ---- Values ----

	bool ReadNumber(const json& J, double& Out)
	{
		if (J.is_number())
		{
			Out = J.get<double>();
			return true;
		}
		return false;
	}

	bool ReadFloat(const json& J, float& Out, FString& Err)
	{
		double D;
		if (!ReadNumber(J, D))
		{
			Err = TEXT("a number is expected");
			return false;
		}
		Out = float(D);
		return true;
	}

	bool ReadInt(const json& J, int32& Out, FString& Err)
	{
		if (!J.is_number_integer())
		{
			Err = TEXT("a whole number is expected");
			return false;
		}
		Out = J.get<int32>();
		return true;
	}

	bool ReadBool(const json& J, bool& Out, FString& Err)
	{
		if (!J.is_boolean())
		{
			Err = TEXT("true or false is expected");
			return false;
		}
		Out = J.get<bool>();
		return true;
	}

	bool ReadString(const json& J, FString& Out, FString& Err)
	{
		if (!J.is_string())
		{
			Err = TEXT("a text is expected");
			return false;
		}
		Out = FString(J.get<std::string>());
		return true;
	}

	bool ReadVector(const json& J, FVector2D& Out, FString& Err)
	{
		double A, B;
		if (J.is_array() && J.size() == 2 && ReadNumber(J[0], A) && ReadNumber(J[1], B))
		{
			Out = FVector2D(A, B);
			return true;
		}
		if (ReadNumber(J, A))
		{
			Out = FVector2D(A, A);
			return true;
		}
		Err = TEXT("[x, y] is expected");
		return false;
	}

	bool ReadMargin(const json& J, FMargin& Out, FString& Err)
	{
		double V[4];
		if (ReadNumber(J, V[0]))
		{
			Out = FMargin(float(V[0]));
			return true;
		}
		if (J.is_array() && (J.size() == 1 || J.size() == 2 || J.size() == 4))
		{
			for (size_t I = 0; I < J.size(); ++I)
			{
				if (!ReadNumber(J[I], V[I]))
				{
					Err = TEXT("numbers are expected");
					return false;
				}
			}
			Out = J.size() == 1   ? FMargin(float(V[0]))
			      : J.size() == 2 ? FMargin(float(V[0]), float(V[1]))
			                      : FMargin(float(V[0]), float(V[1]), float(V[2]), float(V[3]));
			return true;
		}
		Err = TEXT("a number, [horizontal, vertical] or [left, top, right, bottom] is expected");
		return false;
	}

	// "#RRGGBB[AA]" (sRGB, as a colour picker writes it) or [r, g, b(, a)] linear.
	bool ReadColor(const json& J, FLinearColor& Out, FString& Err)
	{
		if (J.is_string())
		{
			FColor C;
			if (FColor::TryFromHex(FString(J.get<std::string>()), C))
			{
				Out = FLinearColor(C);
				return true;
			}
			Err = TEXT("a colour \"#RRGGBB\" or \"#RRGGBBAA\" is expected");
			return false;
		}
		double V[4] = {0, 0, 0, 1};
		if (J.is_array() && (J.size() == 3 || J.size() == 4))
		{
			for (size_t I = 0; I < J.size(); ++I)
			{
				if (!ReadNumber(J[I], V[I]))
				{
					Err = TEXT("colour channels are numbers");
					return false;
				}
			}
			Out = FLinearColor(float(V[0]), float(V[1]), float(V[2]), float(V[3]));
			return true;
		}
		Err = TEXT("a colour \"#RRGGBB(AA)\" or [r, g, b, a] is expected");
		return false;
	}

	bool ReadSlateColor(const json& J, FSlateColor& Out, FString& Err)
	{
		if (J.is_string() && Lower(FString(J.get<std::string>())) == TEXT("foreground"))
		{
			Out = FSlateColor::UseForeground();
			return true;
		}
		FLinearColor C;
		if (!ReadColor(J, C, Err))
		{
			return false;
		}
		Out = FSlateColor(C);
		return true;
	}

	template <typename E>
	bool ReadEnum(const json& J, std::initializer_list<std::pair<const TCHAR*, E>> Names, E& Out, FString& Err)
	{
		if (J.is_string())
		{
			FString S = Lower(FString(J.get<std::string>()));
			for (const auto& [N, V] : Names)
			{
				FString Name = Lower(FString(N));
				int32 Underscore = INDEX_NONE;
				const FString Short = Name.FindChar(u'_', Underscore) ? Name.Mid(Underscore + 1) : Name;
				if (S == Name || S == Short)
				{
					Out = V;
					return true;
				}
			}
		}
		Err = TEXT("one of");
		for (const auto& [N, V] : Names)
		{
			Err += TEXT(" ");
			Err += N;
		}
		Err += TEXT(" is expected");
		return false;
	}

	bool ReadVisibility(const json& J, ESlateVisibility& Out, FString& Err)
	{
		return ReadEnum<ESlateVisibility>(J,
		    {{TEXT("Visible"), ESlateVisibility::Visible}, {TEXT("Collapsed"), ESlateVisibility::Collapsed},
		        {TEXT("Hidden"), ESlateVisibility::Hidden}, {TEXT("HitTestInvisible"), ESlateVisibility::HitTestInvisible},
		        {TEXT("SelfHitTestInvisible"), ESlateVisibility::SelfHitTestInvisible}},
		    Out, Err);
	}

	bool ReadHAlign(const json& J, EHorizontalAlignment& Out, FString& Err)
	{
		return ReadEnum<EHorizontalAlignment>(J,
		    {{TEXT("HAlign_Fill"), HAlign_Fill}, {TEXT("HAlign_Left"), HAlign_Left}, {TEXT("HAlign_Center"), HAlign_Center},
		        {TEXT("HAlign_Right"), HAlign_Right}},
		    Out, Err);
	}

	bool ReadVAlign(const json& J, EVerticalAlignment& Out, FString& Err)
	{
		return ReadEnum<EVerticalAlignment>(J,
		    {{TEXT("VAlign_Fill"), VAlign_Fill}, {TEXT("VAlign_Top"), VAlign_Top}, {TEXT("VAlign_Center"), VAlign_Center},
		        {TEXT("VAlign_Bottom"), VAlign_Bottom}},
		    Out, Err);
	}

	bool ReadJustify(const json& J, ETextJustify::Type& Out, FString& Err)
	{
		return ReadEnum<ETextJustify::Type>(J,
		    {{TEXT("Left"), ETextJustify::Left}, {TEXT("Center"), ETextJustify::Center}, {TEXT("Right"), ETextJustify::Right}}, Out, Err);
	}

	bool ReadOrientation(const json& J, EOrientation& Out, FString& Err)
	{
		return ReadEnum<EOrientation>(
		    J, {{TEXT("Orient_Horizontal"), Orient_Horizontal}, {TEXT("Orient_Vertical"), Orient_Vertical}}, Out, Err);
	}

	bool ReadCursor(const json& J, EMouseCursor::Type& Out, FString& Err)
	{
		return ReadEnum<EMouseCursor::Type>(J,
		    {{TEXT("None"), EMouseCursor::None}, {TEXT("Default"), EMouseCursor::Default},
		        {TEXT("TextEditBeam"), EMouseCursor::TextEditBeam}, {TEXT("ResizeLeftRight"), EMouseCursor::ResizeLeftRight},
		        {TEXT("ResizeUpDown"), EMouseCursor::ResizeUpDown}, {TEXT("ResizeSouthEast"), EMouseCursor::ResizeSouthEast},
		        {TEXT("ResizeSouthWest"), EMouseCursor::ResizeSouthWest}, {TEXT("CardinalCross"), EMouseCursor::CardinalCross},
		        {TEXT("Crosshairs"), EMouseCursor::Crosshairs}, {TEXT("Hand"), EMouseCursor::Hand},
		        {TEXT("GrabHand"), EMouseCursor::GrabHand}, {TEXT("GrabHandClosed"), EMouseCursor::GrabHandClosed},
		        {TEXT("SlashedCircle"), EMouseCursor::SlashedCircle}, {TEXT("EyeDropper"), EMouseCursor::EyeDropper}},
		    Out, Err);
	}

	bool ReadObjectPath(const json& J, UObject*& Out, FString& Err)
	{
		FString Path;
		if (!ReadString(J, Path, Err))
		{
			return false;
		}
		Out = FAssetRegistry::LoadObject(Path);
		if (!Out)
		{
			Err = FString::Printf(TEXT("no asset %s"), *Path);
			return false;
		}
		return true;
	}

	// {"family": "Roboto" | font file | font object path, "typeface": "Bold", "size": 12, "letterSpacing": 0,
	//  "outline": 1, "outlineColor": ...}
	bool ReadFont(const json& J, FSlateFontInfo& Out, FString& Err)
	{
		if (!J.is_object())
		{
			Err = TEXT("a font object {\"size\": ..., \"typeface\": ...} is expected");
			return false;
		}
		FSlateFontInfo F = Out;
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			const FString K = Lower(FString(It.key()));
			if (K == TEXT("size"))
			{
				if (!ReadFloat(*It, F.Size, Err) || F.Size <= 0.0f)
				{
					Err = TEXT("font size: a positive number is expected");
					return false;
				}
			}
			else if (K == TEXT("typeface"))
			{
				FString T;
				if (!ReadString(*It, T, Err))
				{
					return false;
				}
				F.TypefaceFontName = FName(T);
				// A file font takes the face by its file name.
				if (!F.FontObject && F.CompositeFont)
				{
					F = FSlateFontInfo(FString::Printf(TEXT("Slate/Fonts/Roboto-%s.ttf"), *T), F.Size);
					F.TypefaceFontName = FName(T);
				}
			}
			else if (K == TEXT("family"))
			{
				FString Family;
				if (!ReadString(*It, Family, Err))
				{
					return false;
				}
				if (Family.StartsWith(TEXT("/")) && !Family.EndsWith(TEXT(".ttf")) && !Family.EndsWith(TEXT(".otf")))
				{
					UObject* Font = FAssetRegistry::LoadObject(Family);
					if (!Cast<UFont>(Font))
					{
						Err = FString::Printf(TEXT("no font %s"), *Family);
						return false;
					}
					const FName Face = F.TypefaceFontName;
					F = FSlateFontInfo(Font, F.Size, Face);
				}
				else if (Family.EndsWith(TEXT(".ttf")) || Family.EndsWith(TEXT(".otf")))
				{
					F = FSlateFontInfo(Family, F.Size);
				}
				else
				{
					const FString Face = F.TypefaceFontName.IsNone() ? FString(TEXT("Regular")) : F.TypefaceFontName.ToString();
					F = FSlateFontInfo(FString::Printf(TEXT("Slate/Fonts/%s-%s.ttf"), *Family, *Face), F.Size);
				}
			}
			else if (K == TEXT("letterspacing"))
			{
				if (!ReadInt(*It, F.LetterSpacing, Err))
				{
					return false;
				}
			}
			else if (K == TEXT("outline"))
			{
				if (!ReadInt(*It, F.OutlineSettings.OutlineSize, Err))
				{
					return false;
				}
			}
			else if (K == TEXT("outlinecolor"))
			{
				if (!ReadColor(*It, F.OutlineSettings.OutlineColor, Err))
				{
					return false;
				}
			}
			else
			{
				Err = FString::Printf(TEXT("unknown font setting \"%s\""), *K);
				return false;
			}
		}
		Out = F;
		return true;
	}

	// A colour, or {"color", "image" (texture or material path), "drawAs", "size", "margin",
	// "cornerRadius", "outlineColor", "outlineWidth"}.
	bool ReadBrush(const json& J, FSlateBrush& Out, FString& Err)
	{
		FSlateBrush B = Out;
		if (!J.is_object())
		{
			FLinearColor C;
			if (!ReadColor(J, C, Err))
			{
				Err = TEXT("a brush object or a colour is expected");
				return false;
			}
			B.TintColor = FSlateColor(C);
			B.SetResourceObject(nullptr);
			Out = B;
			return true;
		}
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			const FString K = Lower(FString(It.key()));
			bool bOk = true;
			if (K == TEXT("color") || K == TEXT("tint"))
			{
				bOk = ReadSlateColor(*It, B.TintColor, Err);
			}
			else if (K == TEXT("image"))
			{
				UObject* O = nullptr;
				bOk = ReadObjectPath(*It, O, Err);
				if (bOk && !Cast<UTexture>(O) && !Cast<UMaterialInterface>(O))
				{
					Err = TEXT("brush image: a texture or a material is expected");
					bOk = false;
				}
				if (bOk)
				{
					B.SetResourceObject(O);
				}
			}
			else if (K == TEXT("drawas"))
			{
				bOk = ReadEnum<ESlateBrushDrawType::Type>(*It,
				    {{TEXT("NoDrawType"), ESlateBrushDrawType::NoDrawType}, {TEXT("None"), ESlateBrushDrawType::NoDrawType},
				        {TEXT("Box"), ESlateBrushDrawType::Box}, {TEXT("Border"), ESlateBrushDrawType::Border},
				        {TEXT("Image"), ESlateBrushDrawType::Image}, {TEXT("RoundedBox"), ESlateBrushDrawType::RoundedBox}},
				    B.DrawAs, Err);
			}
			else if (K == TEXT("size"))
			{
				bOk = ReadVector(*It, B.ImageSize, Err);
			}
			else if (K == TEXT("margin"))
			{
				bOk = ReadMargin(*It, B.Margin, Err);
			}
			else if (K == TEXT("cornerradius"))
			{
				bOk = ReadFloat(*It, B.CornerRadius, Err);
			}
			else if (K == TEXT("outlinecolor"))
			{
				bOk = ReadColor(*It, B.OutlineColor, Err);
			}
			else if (K == TEXT("outlinewidth"))
			{
				bOk = ReadFloat(*It, B.OutlineWidth, Err);
			}
			else
			{
				Err = FString::Printf(TEXT("unknown brush setting \"%s\""), *K);
				bOk = false;
			}
			if (!bOk)
			{
				return false;
			}
		}
		Out = B;
		return true;
	}

	bool ReadTextStyle(const json& J, FTextBlockStyle& Out, FString& Err)
	{
		if (!J.is_object())
		{
			Err = TEXT("a text style {\"font\", \"color\", \"shadowOffset\", \"shadowColor\"} is expected");
			return false;
		}
		FTextBlockStyle S = Out;
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			const FString K = Lower(FString(It.key()));
			bool bOk = true;
			if (K == TEXT("font"))
			{
				bOk = ReadFont(*It, S.Font, Err);
			}
			else if (K == TEXT("color"))
			{
				bOk = ReadSlateColor(*It, S.ColorAndOpacity, Err);
			}
			else if (K == TEXT("shadowoffset"))
			{
				bOk = ReadVector(*It, S.ShadowOffset, Err);
			}
			else if (K == TEXT("shadowcolor"))
			{
				bOk = ReadColor(*It, S.ShadowColorAndOpacity, Err);
			}
			else if (K != TEXT("name"))
			{
				Err = FString::Printf(TEXT("unknown text style setting \"%s\""), *K);
				bOk = false;
			}
			if (!bOk)
			{
				return false;
			}
		}
		Out = S;
		return true;
	}

	bool ReadClassPath(const json& J, UClass* Base, UClass*& Out, FString& Err)
	{
		FString Path;
		if (!ReadString(J, Path, Err))
		{
			return false;
		}
		UClass* C = Path.StartsWith(TEXT("/")) ? FAssetRegistry::LoadClass(Path) : FClassRegistry::FindClass(Path);
		if (!C || !C->IsChildOf(Base))
		{
			Err = FString::Printf(TEXT("%s is not a %s class"), *Path, *Base->GetName());
			return false;
		}
		Out = C;
		return true;
	}

	// A decorator's "imageSet" (a data table of images) and its other reflected numbers, flags and texts.
	bool ReadDecoratorSettings(URichTextBlockDecorator* D, const json& J, FString& Err)
	{
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			const FString K(It.key());
			if (K == TEXT("class"))
			{
				continue;
			}
			if (K.Equals(TEXT("imageSet"), ESearchCase::IgnoreCase))
			{
				URichTextBlockImageDecorator* Image = Cast<URichTextBlockImageDecorator>(D);
				UObject* O = nullptr;
				if (!Image || !ReadObjectPath(*It, O, Err) || !Cast<UDataTable>(O) ||
				    Cast<UDataTable>(O)->GetRowStruct() != FRichImageRow::StaticStruct())
				{
					Err = TEXT("imageSet: an image decorator and a data table of images are expected");
					return false;
				}
				Image->ImageSet = Cast<UDataTable>(O);
				continue;
			}
			const FProperty* P = D->GetClass()->FindPropertyByName(FName(K));
			void* Value = P ? const_cast<void*>(P->ContainerPtrToValuePtr(static_cast<void*>(D))) : nullptr;
			if (!P || !Value)
			{
				Err = FString::Printf(TEXT("%s has no property %s"), *D->GetClass()->GetName(), *K);
				return false;
			}
			if (P->IsInteger() && It->is_number_integer())
			{
				P->SetIntegerValue(Value, It->get<int64>());
			}
			else if (P->IsFloating() && It->is_number())
			{
				P->SetFloatingValue(Value, It->get<double>());
			}
			else if (P->Kind == EPropertyKind::Bool && It->is_boolean())
			{
				*static_cast<bool*>(Value) = It->get<bool>();
			}
			else if (P->Kind == EPropertyKind::String && It->is_string())
			{
				*static_cast<FString*>(Value) = FString(It->get<std::string>());
			}
			else
			{
				Err = FString::Printf(TEXT("property %s: a value of its type is expected"), *K);
				return false;
			}
		}
		return true;
	}

	// ---- Setting tables ----

	using FSetter = std::function<bool(UObject*, const json&, FString&)>;
	struct FSetterTable
	{
		std::unordered_map<const UClass*, std::unordered_map<FString, FSetter>> ByClass;
		template <typename T>
		void Add(const TCHAR* Key, std::function<bool(T*, const json&, FString&)> F)
		{
			ByClass[T::StaticClass()][Lower(FString(Key))] = [F](UObject* O, const json& J, FString& E)
			{ return F(static_cast<T*>(O), J, E); };
		}
		const FSetter* Find(const UClass* Class, const FString& Key) const
		{
			const FString K = Lower(Key);
			for (const UClass* C = Class; C; C = C->GetSuperClass())
			{
				if (auto It = ByClass.find(C); It != ByClass.end())
				{
					if (auto S = It->second.find(K); S != It->second.end())
					{
						return &S->second;
					}
				}
			}
			return nullptr;
		}
	};

#define KALV_SET(Type, Key, Body) Table.Add<Type>(TEXT(Key), [](Type * W, const json& J, FString& E) -> bool Body)

	const FSetterTable& WidgetSetters()
	{
		static FSetterTable* Tab = nullptr;
		if (Tab)
		{
			return *Tab;
		}
		Tab = new FSetterTable();
		FSetterTable& Table = *Tab;
		KALV_SET(UWidget, "visibility", { return ReadVisibility(J, W->Visibility, E); });
		KALV_SET(UWidget, "renderOpacity", {
			float V;
			return ReadFloat(J, V, E) && (W->SetRenderOpacity(V), true);
		});
		KALV_SET(UWidget, "renderAngle", { return ReadFloat(J, W->RenderTransform.Angle, E); });
		KALV_SET(UWidget, "renderScale", { return ReadVector(J, W->RenderTransform.Scale, E); });
		KALV_SET(UWidget, "renderTranslation", { return ReadVector(J, W->RenderTransform.Translation, E); });
		KALV_SET(UWidget, "renderPivot", { return ReadVector(J, W->RenderTransformPivot, E); });
		KALV_SET(UWidget, "isEnabled", { return ReadBool(J, W->bIsEnabled, E); });
		KALV_SET(UWidget, "toolTip", {
			FString S;
			return ReadString(J, S, E) && (W->SetToolTipText(FText::FromString(S)), true);
		});
		KALV_SET(UWidget, "cursor", {
			EMouseCursor::Type C;
			return ReadCursor(J, C, E) && (W->SetCursor(C), true);
		});
		KALV_SET(UWidget, "clipping", {
			bool B;
			return ReadBool(J, B, E) && (W->Clipping = B ? EWidgetClipping::ClipToBounds : EWidgetClipping::Inherit, true);
		});
		KALV_SET(UUserWidget, "padding", { return ReadMargin(J, W->Padding, E); });
		KALV_SET(UUserWidget, "colorAndOpacity", { return ReadColor(J, W->ColorAndOpacity, E); });
		KALV_SET(UUserWidget, "foregroundColor", { return ReadSlateColor(J, W->ForegroundColor, E); });
		KALV_SET(UUserWidget, "isFocusable", { return ReadBool(J, W->bIsFocusable, E); });

		KALV_SET(UButton, "style", {
			if (!J.is_object())
			{
				E = TEXT("a button style {\"normal\", \"hovered\", \"pressed\", \"disabled\", \"normalPadding\", \"pressedPadding\"} is "
				         "expected");
				return false;
			}
			FButtonStyle S = W->WidgetStyle;
			for (auto It = J.begin(); It != J.end(); ++It)
			{
				const FString K = Lower(FString(It.key()));
				bool bOk = K == TEXT("normal")           ? ReadBrush(*It, S.Normal, E)
				           : K == TEXT("hovered")        ? ReadBrush(*It, S.Hovered, E)
				           : K == TEXT("pressed")        ? ReadBrush(*It, S.Pressed, E)
				           : K == TEXT("disabled")       ? ReadBrush(*It, S.Disabled, E)
				           : K == TEXT("normalpadding")  ? ReadMargin(*It, S.NormalPadding, E)
				           : K == TEXT("pressedpadding") ? ReadMargin(*It, S.PressedPadding, E)
				                                         : (E = FString::Printf(TEXT("unknown button style setting \"%s\""), *K), false);
				if (!bOk)
				{
					return false;
				}
			}
			W->WidgetStyle = S;
			return true;
		});
		KALV_SET(UButton, "backgroundColor", { return ReadColor(J, W->BackgroundColor, E); });
		KALV_SET(UButton, "colorAndOpacity", { return ReadColor(J, W->ColorAndOpacity, E); });
		KALV_SET(UButton, "isFocusable", { return ReadBool(J, W->IsFocusable, E); });

		KALV_SET(UBorder, "brush", { return ReadBrush(J, W->Background, E); });
		KALV_SET(UBorder, "brushColor", { return ReadColor(J, W->BrushColor, E); });
		KALV_SET(UBorder, "contentColor", { return ReadColor(J, W->ContentColorAndOpacity, E); });
		KALV_SET(UBorder, "padding", { return ReadMargin(J, W->Padding, E); });
		KALV_SET(UBorder, "hAlign", { return ReadHAlign(J, W->HorizontalAlignment, E); });
		KALV_SET(UBorder, "vAlign", { return ReadVAlign(J, W->VerticalAlignment, E); });
		KALV_SET(UBorder, "desiredSizeScale", { return ReadVector(J, W->DesiredSizeScale, E); });

		KALV_SET(UImage, "brush", { return ReadBrush(J, W->Brush, E); });
		KALV_SET(UImage, "colorAndOpacity", { return ReadColor(J, W->ColorAndOpacity, E); });
		KALV_SET(UImage, "desiredSize", { return ReadVector(J, W->Brush.ImageSize, E); });

		KALV_SET(UCheckBox, "checked", {
			if (J.is_boolean())
			{
				W->SetIsChecked(J.get<bool>());
				return true;
			}
			return ReadEnum<ECheckBoxState>(J,
			    {{TEXT("Unchecked"), ECheckBoxState::Unchecked}, {TEXT("Checked"), ECheckBoxState::Checked},
			        {TEXT("Undetermined"), ECheckBoxState::Undetermined}},
			    W->CheckedState, E);
		});
		KALV_SET(UCheckBox, "checkColor", { return ReadColor(J, W->CheckColor, E); });

		KALV_SET(USizeBox, "widthOverride", {
			float V;
			return ReadFloat(J, V, E) && (W->SetWidthOverride(V), true);
		});
		KALV_SET(USizeBox, "heightOverride", {
			float V;
			return ReadFloat(J, V, E) && (W->SetHeightOverride(V), true);
		});
		KALV_SET(USizeBox, "minDesiredWidth", {
			float V;
			return ReadFloat(J, V, E) && (W->SetMinDesiredWidth(V), true);
		});
		KALV_SET(USizeBox, "minDesiredHeight", {
			float V;
			return ReadFloat(J, V, E) && (W->SetMinDesiredHeight(V), true);
		});
		KALV_SET(USizeBox, "maxDesiredWidth", {
			float V;
			return ReadFloat(J, V, E) && (W->SetMaxDesiredWidth(V), true);
		});
		KALV_SET(USizeBox, "maxDesiredHeight", {
			float V;
			return ReadFloat(J, V, E) && (W->SetMaxDesiredHeight(V), true);
		});

		KALV_SET(UScaleBox, "stretch", {
			return ReadEnum<EStretch::Type>(J,
			    {{TEXT("None"), EStretch::None}, {TEXT("Fill"), EStretch::Fill}, {TEXT("ScaleToFit"), EStretch::ScaleToFit},
			        {TEXT("ScaleToFitX"), EStretch::ScaleToFitX}, {TEXT("ScaleToFitY"), EStretch::ScaleToFitY},
			        {TEXT("ScaleToFill"), EStretch::ScaleToFill}, {TEXT("UserSpecified"), EStretch::UserSpecified}},
			    W->Stretch, E);
		});
		KALV_SET(UScaleBox, "stretchDirection", {
			return ReadEnum<EStretchDirection::Type>(J,
			    {{TEXT("Both"), EStretchDirection::Both}, {TEXT("DownOnly"), EStretchDirection::DownOnly},
			        {TEXT("UpOnly"), EStretchDirection::UpOnly}},
			    W->StretchDirection, E);
		});
		KALV_SET(UScaleBox, "userSpecifiedScale", { return ReadFloat(J, W->UserSpecifiedScale, E); });

		KALV_SET(UScrollBox, "orientation", { return ReadOrientation(J, W->Orientation, E); });
		KALV_SET(UScrollBox, "scrollBarVisibility", { return ReadVisibility(J, W->ScrollBarVisibility, E); });
		KALV_SET(UScrollBox, "alwaysShowScrollbar", { return ReadBool(J, W->AlwaysShowScrollbar, E); });
		KALV_SET(UScrollBox, "scrollbarThickness", { return ReadFloat(J, W->ScrollbarThickness, E); });
		KALV_SET(UScrollBox, "wheelScrollMultiplier", { return ReadFloat(J, W->WheelScrollMultiplier, E); });
		KALV_SET(UScrollBox, "consumeMouseWheel", {
			return ReadEnum<EConsumeMouseWheel::Type>(J,
			    {{TEXT("WhenScrollingPossible"), EConsumeMouseWheel::WhenScrollingPossible}, {TEXT("Always"), EConsumeMouseWheel::Always},
			        {TEXT("Never"), EConsumeMouseWheel::Never}},
			    W->ConsumeMouseWheel, E);
		});

		KALV_SET(UMenuAnchor, "menuClass", {
			UClass* C = nullptr;
			return ReadClassPath(J, UUserWidget::StaticClass(), C, E) && (W->MenuClass = C, true);
		});
		KALV_SET(UMenuAnchor, "placement", {
			return ReadEnum<EMenuPlacement::Type>(J,
			    {{TEXT("MenuPlacement_BelowAnchor"), MenuPlacement_BelowAnchor}, {TEXT("MenuPlacement_ComboBox"), MenuPlacement_ComboBox},
			        {TEXT("MenuPlacement_MenuRight"), MenuPlacement_MenuRight}, {TEXT("MenuPlacement_MenuLeft"), MenuPlacement_MenuLeft},
			        {TEXT("MenuPlacement_AboveAnchor"), MenuPlacement_AboveAnchor}, {TEXT("MenuPlacement_Center"), MenuPlacement_Center}},
			    W->Placement, E);
		});

		KALV_SET(UWidgetSwitcher, "activeIndex", { return ReadInt(J, W->ActiveWidgetIndex, E); });
		KALV_SET(USpacer, "size", { return ReadVector(J, W->Size, E); });
		KALV_SET(UGridPanel, "columnFill", {
			if (!J.is_array())
			{
				E = TEXT("a list of weights is expected");
				return false;
			}
			W->ColumnFill.Empty();
			for (const json& V : J)
			{
				float F;
				if (!ReadFloat(V, F, E))
				{
					return false;
				}
				W->ColumnFill.Add(F);
			}
			return true;
		});
		KALV_SET(UGridPanel, "rowFill", {
			if (!J.is_array())
			{
				E = TEXT("a list of weights is expected");
				return false;
			}
			W->RowFill.Empty();
			for (const json& V : J)
			{
				float F;
				if (!ReadFloat(V, F, E))
				{
					return false;
				}
				W->RowFill.Add(F);
			}
			return true;
		});
		KALV_SET(UUniformGridPanel, "slotPadding", { return ReadMargin(J, W->SlotPadding, E); });
		KALV_SET(UUniformGridPanel, "minDesiredSlotWidth", { return ReadFloat(J, W->MinDesiredSlotWidth, E); });
		KALV_SET(UUniformGridPanel, "minDesiredSlotHeight", { return ReadFloat(J, W->MinDesiredSlotHeight, E); });
		KALV_SET(UWrapBox, "innerSlotPadding", { return ReadVector(J, W->InnerSlotPadding, E); });
		KALV_SET(UWrapBox, "wrapSize", { return ReadFloat(J, W->WrapSize, E) && (W->bExplicitWrapSize = true, true); });
		KALV_SET(UWrapBox, "orientation", { return ReadOrientation(J, W->Orientation, E); });

		KALV_SET(UTextLayoutWidget, "justification", { return ReadJustify(J, W->Justification, E); });
		KALV_SET(UTextLayoutWidget, "autoWrap", { return ReadBool(J, W->AutoWrapText, E); });
		KALV_SET(UTextLayoutWidget, "wrapTextAt", { return ReadFloat(J, W->WrapTextAt, E); });
		KALV_SET(UTextLayoutWidget, "margin", { return ReadMargin(J, W->Margin, E); });
		KALV_SET(UTextBlock, "text", {
			FString S;
			return ReadString(J, S, E) && (W->SetText(FText::FromString(S)), true);
		});
		KALV_SET(UTextBlock, "font", { return ReadFont(J, W->Font, E); });
		KALV_SET(UTextBlock, "color", { return ReadSlateColor(J, W->ColorAndOpacity, E); });
		KALV_SET(UTextBlock, "shadowOffset", { return ReadVector(J, W->ShadowOffset, E); });
		KALV_SET(UTextBlock, "shadowColor", { return ReadColor(J, W->ShadowColorAndOpacity, E); });
		KALV_SET(UTextBlock, "minDesiredWidth", { return ReadFloat(J, W->MinDesiredWidth, E); });
		KALV_SET(URichTextBlock, "text", {
			FString S;
			return ReadString(J, S, E) && (W->SetText(FText::FromString(S)), true);
		});
		KALV_SET(URichTextBlock, "styleSet", {
			UObject* O = nullptr;
			if (!ReadObjectPath(J, O, E))
			{
				return false;
			}
			UDataTable* T = Cast<UDataTable>(O);
			if (!T || T->GetRowStruct() != FRichTextStyleRow::StaticStruct())
			{
				E = TEXT("a data table of text styles is expected");
				return false;
			}
			W->SetTextStyleSet(T);
			return true;
		});
		KALV_SET(URichTextBlock, "decorators", {
			if (!J.is_array())
			{
				E = TEXT("a list of decorators (class names, or {\"class\", \"imageSet\", properties}) is expected");
				return false;
			}
			TArray<URichTextBlockDecorator*> List;
			for (const json& V : J)
			{
				UClass* C = nullptr;
				const json& ClassJson = V.is_object() && V.contains("class") ? V["class"] : V;
				if (!ReadClassPath(ClassJson, URichTextBlockDecorator::StaticClass(), C, E))
				{
					return false;
				}
				URichTextBlockDecorator* D = NewObject<URichTextBlockDecorator>(W, C);
				if (V.is_object() && !ReadDecoratorSettings(D, V, E))
				{
					return false;
				}
				List.Add(D);
			}
			W->SetDecoratorObjects(List);
			return true;
		});
		KALV_SET(URichTextBlock, "defaultStyle", {
			FTextBlockStyle S = W->GetDefaultTextStyle();
			return ReadTextStyle(J, S, E) && (W->SetDefaultTextStyle(S), true);
		});
		KALV_SET(URichTextBlock, "minDesiredWidth", { return ReadFloat(J, W->MinDesiredWidth, E); });

		KALV_SET(UEditableTextBase, "text", {
			FString S;
			return ReadString(J, S, E) && (W->SetText(FText::FromString(S)), true);
		});
		KALV_SET(UEditableTextBase, "hint", {
			FString S;
			return ReadString(J, S, E) && (W->SetHintText(FText::FromString(S)), true);
		});
		KALV_SET(UEditableTextBase, "isPassword", { return ReadBool(J, W->IsPassword, E); });
		KALV_SET(UEditableTextBase, "isReadOnly", { return ReadBool(J, W->IsReadOnly, E); });
		KALV_SET(UEditableTextBase, "font", { return ReadFont(J, W->Font, E); });
		KALV_SET(UEditableTextBase, "color", { return ReadSlateColor(J, W->ColorAndOpacity, E); });
		KALV_SET(UEditableTextBase, "backgroundColor", { return ReadColor(J, W->BackgroundColor, E); });
		KALV_SET(UEditableTextBase, "padding", { return ReadMargin(J, W->Padding, E); });
		KALV_SET(UEditableTextBase, "justification", { return ReadJustify(J, W->Justification, E); });
		KALV_SET(UEditableTextBase, "autoWrap", { return ReadBool(J, W->AutoWrapText, E); });
		KALV_SET(UEditableTextBase, "minDesiredWidth", { return ReadFloat(J, W->MinimumDesiredWidth, E); });
		KALV_SET(UEditableTextBase, "clearFocusOnCommit", { return ReadBool(J, W->ClearKeyboardFocusOnCommit, E); });
		KALV_SET(UEditableTextBase, "selectAllOnFocus", { return ReadBool(J, W->SelectAllTextWhenFocused, E); });
		KALV_SET(UEditableTextBase, "revertOnEscape", { return ReadBool(J, W->RevertTextOnEscape, E); });

		KALV_SET(USpinBox, "value", { return ReadFloat(J, W->Value, E); });
		KALV_SET(USpinBox, "min", {
			float V;
			return ReadFloat(J, V, E) && (W->SetMinValue(V), true);
		});
		KALV_SET(USpinBox, "max", {
			float V;
			return ReadFloat(J, V, E) && (W->SetMaxValue(V), true);
		});
		KALV_SET(USpinBox, "minSlider", {
			float V;
			return ReadFloat(J, V, E) && (W->SetMinSliderValue(V), true);
		});
		KALV_SET(USpinBox, "maxSlider", {
			float V;
			return ReadFloat(J, V, E) && (W->SetMaxSliderValue(V), true);
		});
		KALV_SET(USpinBox, "delta", { return ReadFloat(J, W->Delta, E); });
		KALV_SET(USpinBox, "minFractionalDigits", { return ReadInt(J, W->MinFractionalDigits, E); });
		KALV_SET(USpinBox, "maxFractionalDigits", { return ReadInt(J, W->MaxFractionalDigits, E); });
		KALV_SET(USpinBox, "alwaysUsesDeltaSnap", { return ReadBool(J, W->bAlwaysUsesDeltaSnap, E); });
		KALV_SET(USpinBox, "font", { return ReadFont(J, W->Font, E); });
		KALV_SET(USpinBox, "color", { return ReadSlateColor(J, W->ForegroundColor, E); });
		KALV_SET(USpinBox, "minDesiredWidth", { return ReadFloat(J, W->MinDesiredWidth, E); });

		KALV_SET(UComboBoxString, "options", {
			if (!J.is_array())
			{
				E = TEXT("a list of texts is expected");
				return false;
			}
			W->ClearOptions();
			for (const json& V : J)
			{
				FString S;
				if (!ReadString(V, S, E))
				{
					return false;
				}
				W->AddOption(S);
			}
			return true;
		});
		KALV_SET(UComboBoxString, "selected", {
			FString S;
			if (!ReadString(J, S, E))
			{
				return false;
			}
			if (W->FindOptionIndex(S) == INDEX_NONE)
			{
				E = FString::Printf(TEXT("\"%s\" is not one of the options"), *S);
				return false;
			}
			W->SetSelectedOption(S);
			return true;
		});
		KALV_SET(UComboBoxString, "font", { return ReadFont(J, W->Font, E); });
		KALV_SET(UComboBoxString, "color", { return ReadSlateColor(J, W->ForegroundColor, E); });
		return *Tab;
	}

	const FSetterTable& SlotSetters()
	{
		static FSetterTable* Tab = nullptr;
		if (Tab)
		{
			return *Tab;
		}
		Tab = new FSetterTable();
		FSetterTable& Table = *Tab;
		KALV_SET(UCanvasPanelSlot, "position", {
			FVector2D V;
			return ReadVector(J, V, E) && (W->SetPosition(V), true);
		});
		KALV_SET(UCanvasPanelSlot, "size", {
			FVector2D V;
			return ReadVector(J, V, E) && (W->SetSize(V), true);
		});
		KALV_SET(UCanvasPanelSlot, "offsets", { return ReadMargin(J, W->LayoutData.Offsets, E); });
		KALV_SET(UCanvasPanelSlot, "anchors", {
			double V[4];
			if (ReadNumber(J, V[0]))
			{
				W->SetAnchors(FAnchors(float(V[0])));
				return true;
			}
			if (J.is_array() && (J.size() == 2 || J.size() == 4))
			{
				for (size_t I = 0; I < J.size(); ++I)
				{
					if (!ReadNumber(J[I], V[I]))
					{
						E = TEXT("anchors are numbers");
						return false;
					}
				}
				W->SetAnchors(
				    J.size() == 2 ? FAnchors(float(V[0]), float(V[1])) : FAnchors(float(V[0]), float(V[1]), float(V[2]), float(V[3])));
				return true;
			}
			E = TEXT("anchors: a number, [x, y] or [minX, minY, maxX, maxY] is expected");
			return false;
		});
		KALV_SET(UCanvasPanelSlot, "alignment", { return ReadVector(J, W->LayoutData.Alignment, E); });
		KALV_SET(UCanvasPanelSlot, "zOrder", { return ReadInt(J, W->ZOrder, E); });
		KALV_SET(UCanvasPanelSlot, "autoSize", { return ReadBool(J, W->bAutoSize, E); });
		KALV_SET(UAlignedPanelSlot, "padding", { return ReadMargin(J, W->Padding, E); });
		KALV_SET(UAlignedPanelSlot, "hAlign", { return ReadHAlign(J, W->HorizontalAlignment, E); });
		KALV_SET(UAlignedPanelSlot, "vAlign", { return ReadVAlign(J, W->VerticalAlignment, E); });
		KALV_SET(UBoxSlotBase, "size", {
			if (J.is_string())
			{
				const FString S = Lower(FString(J.get<std::string>()));
				if (S == TEXT("auto") || S == TEXT("automatic"))
				{
					W->Size = FSlateChildSize(ESlateSizeRule::Automatic);
					return true;
				}
				if (S == TEXT("fill"))
				{
					W->Size = FSlateChildSize(ESlateSizeRule::Fill);
					return true;
				}
			}
			E = TEXT("\"auto\" or \"fill\" is expected (or \"fill\": weight)");
			return false;
		});
		KALV_SET(UBoxSlotBase, "fill", {
			float V;
			if (!ReadFloat(J, V, E))
			{
				return false;
			}
			W->Size = FSlateChildSize(ESlateSizeRule::Fill);
			W->Size.Value = V;
			return true;
		});
		KALV_SET(UGridSlot, "row", {
			int32 V;
			return ReadInt(J, V, E) && (W->SetRow(V), true);
		});
		KALV_SET(UGridSlot, "column", {
			int32 V;
			return ReadInt(J, V, E) && (W->SetColumn(V), true);
		});
		KALV_SET(UGridSlot, "rowSpan", {
			int32 V;
			return ReadInt(J, V, E) && (W->SetRowSpan(V), true);
		});
		KALV_SET(UGridSlot, "columnSpan", {
			int32 V;
			return ReadInt(J, V, E) && (W->SetColumnSpan(V), true);
		});
		KALV_SET(UGridSlot, "layer", { return ReadInt(J, W->Layer, E); });
		KALV_SET(UGridSlot, "nudge", { return ReadVector(J, W->Nudge, E); });
		KALV_SET(UUniformGridSlot, "row", {
			int32 V;
			return ReadInt(J, V, E) && (W->SetRow(V), true);
		});
		KALV_SET(UUniformGridSlot, "column", {
			int32 V;
			return ReadInt(J, V, E) && (W->SetColumn(V), true);
		});
		KALV_SET(UUniformGridSlot, "hAlign", { return ReadHAlign(J, W->HorizontalAlignment, E); });
		KALV_SET(UUniformGridSlot, "vAlign", { return ReadVAlign(J, W->VerticalAlignment, E); });
		KALV_SET(UWrapBoxSlot, "fillEmptySpace", { return ReadBool(J, W->bFillEmptySpace, E); });
		KALV_SET(UWrapBoxSlot, "newLine", { return ReadBool(J, W->bForceNewLine, E); });
		return *Tab;
	}
#undef KALV_SET

	// ---- Events the layout binds ----

	struct FEventBinder
	{
		std::type_index Signature = typeid(void);
		std::function<void(UWidget*, UObject*, FName)> Bind;
	};

	template <typename WidgetT, typename DelegateT>
	FEventBinder MulticastBinder(DelegateT WidgetT::*Member)
	{
		using FSingle = typename DelegateT::FDelegate;
		return FEventBinder{typeid(typename FKalvDelegateSignature<FSingle>::Type), [Member](UWidget* W, UObject* Owner, FName Fn)
		    {
			    FSingle D;
			    D.BindUFunction(Owner, Fn);
			    (static_cast<WidgetT*>(W)->*Member).Add(D);
		    }};
	}

	template <typename WidgetT, typename DelegateT>
	FEventBinder SingleBinder(DelegateT WidgetT::*Member)
	{
		return FEventBinder{typeid(typename FKalvDelegateSignature<DelegateT>::Type),
		    [Member](UWidget* W, UObject* Owner, FName Fn) { (static_cast<WidgetT*>(W)->*Member).BindUFunction(Owner, Fn); }};
	}

	const FEventBinder* FindEvent(const UClass* Class, const FString& Event)
	{
		static std::unordered_map<const UClass*, std::unordered_map<FString, FEventBinder>>* Table = nullptr;
		if (!Table)
		{
			Table = new std::unordered_map<const UClass*, std::unordered_map<FString, FEventBinder>>();
			auto& T = *Table;
			auto& B = T[UButton::StaticClass()];
			B[TEXT("onclicked")] = MulticastBinder(&UButton::OnClicked);
			B[TEXT("onpressed")] = MulticastBinder(&UButton::OnPressed);
			B[TEXT("onreleased")] = MulticastBinder(&UButton::OnReleased);
			B[TEXT("onhovered")] = MulticastBinder(&UButton::OnHovered);
			B[TEXT("onunhovered")] = MulticastBinder(&UButton::OnUnhovered);
			auto& Bo = T[UBorder::StaticClass()];
			Bo[TEXT("onmousebuttondownevent")] = SingleBinder(&UBorder::OnMouseButtonDownEvent);
			Bo[TEXT("onmousebuttonupevent")] = SingleBinder(&UBorder::OnMouseButtonUpEvent);
			Bo[TEXT("onmousemoveevent")] = SingleBinder(&UBorder::OnMouseMoveEvent);
			Bo[TEXT("onmousedoubleclickevent")] = SingleBinder(&UBorder::OnMouseDoubleClickEvent);
			T[UImage::StaticClass()][TEXT("onmousebuttondownevent")] = SingleBinder(&UImage::OnMouseButtonDownEvent);
			T[UCheckBox::StaticClass()][TEXT("oncheckstatechanged")] = MulticastBinder(&UCheckBox::OnCheckStateChanged);
			T[UScrollBox::StaticClass()][TEXT("onuserscrolled")] = MulticastBinder(&UScrollBox::OnUserScrolled);
			auto& M = T[UMenuAnchor::StaticClass()];
			M[TEXT("ongetusermenucontentevent")] = SingleBinder(&UMenuAnchor::OnGetUserMenuContentEvent);
			M[TEXT("onmenuopenchanged")] = MulticastBinder(&UMenuAnchor::OnMenuOpenChanged);
			auto& E = T[UEditableTextBase::StaticClass()];
			E[TEXT("ontextchanged")] = MulticastBinder(&UEditableTextBase::OnTextChanged);
			E[TEXT("ontextcommitted")] = MulticastBinder(&UEditableTextBase::OnTextCommitted);
			auto& S = T[USpinBox::StaticClass()];
			S[TEXT("onvaluechanged")] = MulticastBinder(&USpinBox::OnValueChanged);
			S[TEXT("onvaluecommitted")] = MulticastBinder(&USpinBox::OnValueCommitted);
			S[TEXT("onbeginslidermovement")] = MulticastBinder(&USpinBox::OnBeginSliderMovement);
			S[TEXT("onendslidermovement")] = MulticastBinder(&USpinBox::OnEndSliderMovement);
			auto& C = T[UComboBoxString::StaticClass()];
			C[TEXT("onselectionchanged")] = MulticastBinder(&UComboBoxString::OnSelectionChanged);
			C[TEXT("onopening")] = MulticastBinder(&UComboBoxString::OnOpening);
		}
		const FString K = Lower(Event);
		for (const UClass* C = Class; C; C = C->GetSuperClass())
		{
			if (auto It = Table->find(C); It != Table->end())
			{
				if (auto E = It->second.find(K); E != It->second.end())
				{
					return &E->second;
				}
			}
		}
		return nullptr;
	}

	// ---- Parsing a file ----

	const std::set<std::string> ReservedKeys = {"type", "name", "slot", "children", "events", "comment"};

	struct FLoadContext
	{
		FWidgetLayoutData* Data = nullptr;
		std::set<FString> Names;
		void Error(const FString& Where, const FString& What)
		{
			const FString Line = FString::Printf(TEXT("%s: %s: %s"), *FPaths::GetCleanFilename(Data->File), *Where, *What);
			Data->Errors.Add(Line);
			UE_LOG(LogWidgetLayout, Warning, TEXT("%s"), *Line);
		}
	};

	std::set<FString>& LoadingPaths()
	{
		static std::set<FString>* S = new std::set<FString>();
		return *S;
	}

	UClass* ResolveType(const FString& Type, FLoadContext& Ctx, const FString& Where)
	{
		UClass* C = nullptr;
		if (Type.StartsWith(TEXT("/")))
		{
			FAssetPath P;
			if (FAssetPath::Parse(Type, P) && LoadingPaths().count(P.ToString()))
			{
				Ctx.Error(Where, FString::Printf(TEXT("%s contains itself"), *Type));
				return nullptr;
			}
			C = FAssetRegistry::LoadClass(Type);
			if (C && !C->IsChildOf(UUserWidget::StaticClass()))
			{
				Ctx.Error(Where, FString::Printf(TEXT("%s is not a user widget class"), *Type));
				return nullptr;
			}
		}
		else
		{
			C = FClassRegistry::FindClass(Type);
			if (C && !C->IsChildOf(UWidget::StaticClass()))
			{
				Ctx.Error(Where, FString::Printf(TEXT("%s is not a widget"), *Type));
				return nullptr;
			}
			if (C && C->HasAnyClassFlags(CLASS_Abstract))
			{
				Ctx.Error(Where, FString::Printf(TEXT("%s cannot be made (abstract)"), *Type));
				return nullptr;
			}
		}
		if (!C)
		{
			Ctx.Error(Where, FString::Printf(TEXT("unknown widget type \"%s\""), *Type));
		}
		return C;
	}

	std::shared_ptr<FLayoutNode> ParseNode(const json& J, FLoadContext& Ctx, const FString& ParentWhere)
	{
		if (!J.is_object())
		{
			Ctx.Error(ParentWhere, TEXT("a widget must be an object {\"type\", \"name\", ...}"));
			return nullptr;
		}
		auto Node = std::make_shared<FLayoutNode>();
		if (J.contains("name") && J["name"].is_string())
		{
			Node->Name = FString(J["name"].get<std::string>());
		}
		const FString Where = Node->Name.IsEmpty() ? ParentWhere + TEXT("/(unnamed)") : Node->Name;
		if (Node->Name.IsEmpty())
		{
			Ctx.Error(Where, TEXT("a widget needs a \"name\""));
		}
		else if (!Ctx.Names.insert(Lower(Node->Name)).second)
		{
			Ctx.Error(Where, TEXT("the name is used twice in this layout; the first one is found by name"));
		}
		if (!J.contains("type") || !J["type"].is_string())
		{
			Ctx.Error(Where, TEXT("a widget needs a \"type\"; an overlay is used"));
			Node->Type = TEXT("Overlay");
		}
		else
		{
			Node->Type = FString(J["type"].get<std::string>());
		}
		Node->Class = ResolveType(Node->Type, Ctx, Where);
		if (!Node->Class)
		{
			// Keeps its name and children, so the rest of the layout still works.
			Node->Class = UOverlay::StaticClass();
		}
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			if (!ReservedKeys.count(It.key()))
			{
				Node->Settings[It.key()] = *It;
			}
		}
		if (J.contains("slot"))
		{
			if (J["slot"].is_object())
			{
				Node->Slot = J["slot"];
			}
			else
			{
				Ctx.Error(Where, TEXT("\"slot\" must be an object"));
			}
		}
		if (J.contains("events"))
		{
			if (!J["events"].is_array())
			{
				Ctx.Error(Where, TEXT("\"events\" must be a list of {\"event\", \"function\"}"));
			}
			else
			{
				for (const json& E : J["events"])
				{
					if (!E.is_object() || !E.contains("event") || !E.contains("function") || !E["event"].is_string() ||
					    !E["function"].is_string())
					{
						Ctx.Error(
						    Where, FString::Printf(TEXT("an event binding must be {\"event\": ..., \"function\": ...}, not %s"), *Dump(E)));
						continue;
					}
					Node->Events.Add(
					    FLayoutEvent{FString(E["event"].get<std::string>()), FName(FString(E["function"].get<std::string>()))});
				}
			}
		}
		if (J.contains("children"))
		{
			if (!J["children"].is_array())
			{
				Ctx.Error(Where, TEXT("\"children\" must be a list"));
			}
			else
			{
				const bool bPanel = Node->Class->IsChildOf(UPanelWidget::StaticClass());
				const bool bSingle = Node->Class->IsChildOf(UContentWidget::StaticClass());
				if (!bPanel && !J["children"].empty())
				{
					Ctx.Error(Where, FString::Printf(TEXT("a %s holds no children; they are left out"), *Node->Type));
				}
				else
				{
					for (const json& C : J["children"])
					{
						if (bSingle && Node->Children.Num() == 1)
						{
							Ctx.Error(Where, FString::Printf(TEXT("a %s holds one child; the others are left out"), *Node->Type));
							break;
						}
						if (auto Child = ParseNode(C, Ctx, Where))
						{
							Node->Children.Add(Child);
						}
					}
				}
			}
		}
		return Node;
	}

	// ---- Building a tree ----

	struct FBuildContext
	{
		UUserWidget* Owner = nullptr;
		UWidgetTree* Tree = nullptr;
		UClass* OwnerClass = nullptr;
		// Checking a file: collect errors, bind nothing, initialise no nested widget.
		FLoadContext* Validate = nullptr;
	};

	void ApplySettings(
	    UObject* Target, const json& Settings, const FSetterTable& Table, FBuildContext& B, const FString& Where, const TCHAR* What)
	{
		for (auto It = Settings.begin(); It != Settings.end(); ++It)
		{
			const FString Key(It.key());
			const FSetter* S = Table.Find(Target->GetClass(), Key);
			FString Err;
			if (!S)
			{
				Err = FString::Printf(TEXT("unknown %s \"%s\" for a %s"), What, *Key, *Target->GetClass()->GetName());
			}
			else if (!(*S)(Target, *It, Err))
			{
				Err = FString::Printf(TEXT("%s \"%s\" = %s: %s; left at its default"), What, *Key, *Dump(*It), *Err);
			}
			else
			{
				continue;
			}
			if (B.Validate)
			{
				B.Validate->Error(Where, Err);
			}
		}
	}

	UWidget* BuildNode(const FLayoutNode& Node, FBuildContext& B)
	{
		UWidget* W = nullptr;
		if (Node.Class->IsChildOf(UUserWidget::StaticClass()))
		{
			W = B.Validate ? NewObject<UWidget>(nullptr, Node.Class, FName(Node.Name))
			               : KalvCreateUserWidget(B.Owner, Node.Class, FName(Node.Name));
		}
		else
		{
			W = NewObject<UWidget>(B.Validate ? nullptr : static_cast<UObject*>(B.Tree), Node.Class, FName(Node.Name));
		}
		if (!W)
		{
			return nullptr;
		}
		ApplySettings(W, Node.Settings, WidgetSetters(), B, Node.Name, TEXT("setting"));
		for (const FLayoutEvent& E : Node.Events)
		{
			const FEventBinder* Binder = FindEvent(Node.Class, E.Event);
			if (!Binder)
			{
				if (B.Validate)
				{
					B.Validate->Error(Node.Name, FString::Printf(TEXT("a %s has no event \"%s\""), *Node.Class->GetName(), *E.Event));
				}
				continue;
			}
			if (B.Validate)
			{
				UFunction* F = B.OwnerClass ? B.OwnerClass->FindFunctionByName(E.Function) : nullptr;
				if (!F)
				{
					B.Validate->Error(Node.Name, FString::Printf(TEXT("event %s: %s has no function %s"), *E.Event,
					                                 B.OwnerClass ? *B.OwnerClass->GetName() : TEXT("(no class)"), *E.Function.ToString()));
				}
				else if (F->Signature != Binder->Signature)
				{
					B.Validate->Error(Node.Name, FString::Printf(TEXT("event %s: %s::%s takes other arguments than the event gives"),
					                                 *E.Event, *B.OwnerClass->GetName(), *E.Function.ToString()));
				}
				continue;
			}
			Binder->Bind(W, B.Owner, E.Function);
		}
		if (UPanelWidget* Panel = Cast<UPanelWidget>(W))
		{
			for (const std::shared_ptr<FLayoutNode>& ChildNode : Node.Children)
			{
				UWidget* Child = BuildNode(*ChildNode, B);
				if (!Child)
				{
					continue;
				}
				if (UPanelSlot* S = Panel->AddChild(Child))
				{
					ApplySettings(S, ChildNode->Slot, SlotSetters(), B, ChildNode->Name, TEXT("slot setting"));
				}
			}
		}
		return W;
	}

	void Describe(const FLayoutNode& Node, const FString& Parent, TArray<FWidgetLayoutEntry>& Out)
	{
		FWidgetLayoutEntry E;
		E.Name = Node.Name;
		E.Type = Node.Type;
		E.Class = Node.Class;
		E.ParentName = Parent;
		for (const FLayoutEvent& Ev : Node.Events)
		{
			E.Events.Add(Ev.Event + TEXT(":") + Ev.Function.ToString());
		}
		Out.Add(E);
		for (const auto& C : Node.Children)
		{
			Describe(*C, Node.Name, Out);
		}
	}

	const bool GRegisterWidgetKind = []
	{
		FAssetRegistry::RegisterKind(
		    TEXT("widget"), nullptr, [](const FString& File, const FAssetPath& Path) { return KalvLoadWidgetLayout(File, Path); });
		return true;
	}();
}

UClass* KalvLoadWidgetLayout(const FString& File, const FAssetPath& Path)
{
	std::ifstream In(File.ToUtf8());
	if (!In)
	{
		UE_LOG(LogWidgetLayout, Error, TEXT("Cannot read the layout %s"), *File);
		return nullptr;
	}
	json Doc = json::parse(In, nullptr, false, true);
	if (Doc.is_discarded() || !Doc.is_object())
	{
		UE_LOG(LogWidgetLayout, Error, TEXT("%s is not a layout: not a JSON object"), *File);
		return nullptr;
	}
	auto Data = std::make_shared<FWidgetLayoutData>();
	Data->File = File;
	FLoadContext Ctx;
	Ctx.Data = Data.get();
	const FString Key = Path.ToString();
	LoadingPaths().insert(Key);

	FString NativeName;
	if (Doc.contains("class") && Doc["class"].is_string())
	{
		NativeName = FString(Doc["class"].get<std::string>());
	}
	UClass* Native = NativeName.IsEmpty() ? nullptr : FClassRegistry::FindClass(NativeName);
	if (NativeName.IsEmpty())
	{
		Ctx.Error(TEXT("class"), TEXT("the layout names no \"class\"; UUserWidget is used"));
	}
	else if (!Native)
	{
		Ctx.Error(TEXT("class"), FString::Printf(TEXT("unknown class \"%s\"; UUserWidget is used"), *NativeName));
	}
	else if (!Native->IsChildOf(UUserWidget::StaticClass()))
	{
		Ctx.Error(TEXT("class"), FString::Printf(TEXT("%s is not a user widget; UUserWidget is used"), *NativeName));
		Native = nullptr;
	}
	Data->NativeClass = Native ? Native : UUserWidget::StaticClass();
	for (auto It = Doc.begin(); It != Doc.end(); ++It)
	{
		if (It.key() != "class" && It.key() != "root" && It.key() != "comment")
		{
			Ctx.Error(TEXT("file"), FString::Printf(TEXT("unknown key \"%s\""), *FString(It.key())));
		}
	}
	if (Doc.contains("root"))
	{
		Data->Root = ParseNode(Doc["root"], Ctx, TEXT("root"));
	}
	else
	{
		Ctx.Error(TEXT("root"), TEXT("the layout has no \"root\" widget; the widget is empty"));
	}
	// Settings are checked by building the tree once, on objects nobody keeps.
	if (Data->Root)
	{
		FBuildContext B;
		B.OwnerClass = Data->NativeClass;
		B.Validate = &Ctx;
		BuildNode(*Data->Root, B);
	}
	LoadingPaths().erase(Key);
	return FAssetRegistry::MakeGeneratedClass(Data->NativeClass, Path, File, Data);
}

bool KalvBuildWidgetLayout(UUserWidget* Widget)
{
	const FWidgetLayoutData* Data = Widget ? LayoutOf(Widget->GetClass()) : nullptr;
	if (!Data || !Data->Root || !Widget->WidgetTree)
	{
		return false;
	}
	FBuildContext B;
	B.Owner = Widget;
	B.Tree = Widget->WidgetTree.Get();
	B.OwnerClass = Widget->GetClass();
	Widget->WidgetTree->RootWidget = BuildNode(*Data->Root, B);
	return Widget->WidgetTree->RootWidget != nullptr;
}

const TArray<FString>& KalvGetWidgetLayoutErrors(const UClass* LayoutClass)
{
	static const TArray<FString> None;
	const FWidgetLayoutData* Data = LayoutOf(LayoutClass);
	return Data ? Data->Errors : None;
}

bool KalvDescribeWidgetLayout(const UClass* LayoutClass, UClass*& OutNativeClass, TArray<FWidgetLayoutEntry>& OutEntries)
{
	const FWidgetLayoutData* Data = LayoutOf(LayoutClass);
	if (!Data)
	{
		return false;
	}
	OutNativeClass = Data->NativeClass;
	if (Data->Root)
	{
		Describe(*Data->Root, FString(), OutEntries);
	}
	return true;
}

namespace
{
	bool ApplyOne(UObject* Target, const FSetterTable& Table, const FString& Key, const FString& JsonValue, FString& OutError)
	{
		if (!Target)
		{
			OutError = TEXT("no widget");
			return false;
		}
		json J = json::parse(JsonValue.ToUtf8(), nullptr, false);
		if (J.is_discarded())
		{
			OutError = TEXT("not JSON");
			return false;
		}
		const FSetter* S = Table.Find(Target->GetClass(), Key);
		if (!S)
		{
			OutError = FString::Printf(TEXT("unknown setting \"%s\" for a %s"), *Key, *Target->GetClass()->GetName());
			return false;
		}
		return (*S)(Target, J, OutError);
	}
}

bool KalvApplyWidgetSetting(UWidget* Widget, const FString& Key, const FString& JsonValue, FString& OutError)
{
	return ApplyOne(Widget, WidgetSetters(), Key, JsonValue, OutError);
}

bool KalvApplySlotSetting(UPanelSlot* Slot, const FString& Key, const FString& JsonValue, FString& OutError)
{
	return ApplyOne(Slot, SlotSetters(), Key, JsonValue, OutError);
}

// ---- Data tables of text styles and images ----

namespace
{
	UObject* LoadDataTable(const FString& File, const FAssetPath& Path)
	{
		std::ifstream In(File.ToUtf8());
		json Doc = In ? json::parse(In, nullptr, false, true) : json();
		if (!In || Doc.is_discarded() || !Doc.is_object())
		{
			UE_LOG(LogWidgetLayout, Error, TEXT("%s is not a data table: not a JSON object"), *File);
			return nullptr;
		}
		const FString RowType =
		    Doc.contains("rowStruct") && Doc["rowStruct"].is_string() ? FString(Doc["rowStruct"].get<std::string>()) : FString();
		UDataTable* Table = NewObject<UDataTable>(nullptr, FName(Path.ObjectName));
		const bool bStyles = RowType == TEXT("FRichTextStyleRow") || RowType == TEXT("RichTextStyleRow");
		const bool bImages = RowType == TEXT("FRichImageRow") || RowType == TEXT("RichImageRow");
		if (!bStyles && !bImages)
		{
			UE_LOG(LogWidgetLayout, Error, TEXT("%s: \"rowStruct\" must be FRichTextStyleRow or FRichImageRow"), *File);
			return Table;
		}
		Table->RowStruct = bStyles ? FRichTextStyleRow::StaticStruct() : FRichImageRow::StaticStruct();
		if (!Doc.contains("rows") || !Doc["rows"].is_array())
		{
			UE_LOG(LogWidgetLayout, Error, TEXT("%s: \"rows\" must be a list of rows"), *File);
			return Table;
		}
		for (const json& R : Doc["rows"])
		{
			FString Name, Err;
			if (!R.is_object() || !R.contains("name") || !ReadString(R["name"], Name, Err))
			{
				UE_LOG(LogWidgetLayout, Warning, TEXT("%s: a row needs a \"name\"; %s is left out"), *File, *Dump(R));
				continue;
			}
			if (bStyles)
			{
				FRichTextStyleRow Row;
				Row.TextStyle.Font = KalvFlatStyle::DefaultFont();
				if (!ReadTextStyle(R, Row.TextStyle, Err))
				{
					UE_LOG(LogWidgetLayout, Warning, TEXT("%s: row %s: %s"), *File, *Name, *Err);
				}
				Table->AddRow(FName(Name), Row);
			}
			else
			{
				FRichImageRow Row;
				json Brush = R.contains("brush") ? R["brush"] : json::object();
				if (!ReadBrush(Brush, Row.Brush, Err))
				{
					UE_LOG(LogWidgetLayout, Warning, TEXT("%s: row %s: %s"), *File, *Name, *Err);
				}
				Table->AddRow(FName(Name), Row);
			}
		}
		return Table;
	}

	const bool GRegisterDataTableKind = []
	{
		FAssetRegistry::RegisterKind(
		    TEXT("datatable"), [](const FString& File, const FAssetPath& Path) { return LoadDataTable(File, Path); }, nullptr);
		return true;
	}();
}
