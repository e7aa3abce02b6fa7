/*
 * Turns a font path, font info or UFont into glyph positions and text sizes. FPainterFont::Make
 * resolves the path to a file on this machine, gets the face at a pixel size from FFontCacheAccess
 * and adds stretch and spacing. Layout and Measure then walk the text through
 * FFontFaceSize::GetGlyph, which tries the primary face and then the fallback face. FreeType gives
 * the glyph indices, cairo the advances and line metrics. Resolved paths, loaded faces, sizes and
 * glyphs are cached, so the first use of a font does the file work.
 */
#include "Render2D/Font.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogFont, Log, All);

IMPLEMENT_KALV_CLASS(UFont)
{
	KPROP(LegacyFontSize);
	KPROP(LegacyFontName);
	KPROP(ScalingFactor);
}

namespace
{
	// Where Debian puts the fonts the engine's font paths are mapped to.
	const char* const GFontDirs[] = {
	    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF",
	    "/usr/share/fonts/truetype/roboto/unhinted",
	    "/usr/share/fonts/truetype/roboto/hinted",
	    "/usr/share/fonts/truetype/roboto",
	    "/usr/share/fonts/truetype/dejavu",
	};

	// The error_code overload makes an unreadable path count as no file instead of throwing.
	bool IsFile(const std::string& Path)
	{
		std::error_code Ec;
		return !Path.empty() && std::filesystem::is_regular_file(Path, Ec);
	}

	// fontconfig's best file for a family and style, when it really is that family.
	FString MatchWithFontconfig(const FString& Family, const FString& Style, bool bRequireFamily)
	{
		// fontconfig keeps its configuration where a leak checker cannot see it; hand it back at exit.
		static const bool bReleaseAtExit = [] { return std::atexit([] { FcFini(); }) == 0; }();
		(void)bReleaseAtExit;
		FcPattern* Pattern = FcPatternCreate();
		if (!Pattern)
		{
			return FString();
		}
		const std::string FamilyUtf8 = Family.ToUtf8();
		const std::string StyleUtf8 = Style.ToUtf8();
		FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyUtf8.c_str()));
		if (!StyleUtf8.empty())
		{
			FcPatternAddString(Pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(StyleUtf8.c_str()));
		}
		// fontconfig needs the configuration's rules and the defaults filled into the pattern
		// before FcFontMatch can compare it properly.
		FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
		FcDefaultSubstitute(Pattern);
		FcResult Result = FcResultNoMatch;
		FcPattern* Match = FcFontMatch(nullptr, Pattern, &Result);
		FString File;
		if (Match)
		{
			FcChar8* MatchFile = nullptr;
			FcChar8* MatchFamily = nullptr;
			const bool bHasFile = FcPatternGetString(Match, FC_FILE, 0, &MatchFile) == FcResultMatch;
			const bool bHasFamily = FcPatternGetString(Match, FC_FAMILY, 0, &MatchFamily) == FcResultMatch;
			// FcFontMatch returns the nearest font it has, even when the family is not installed,
			// so the name is compared. A generic name such as "sans-serif" resolves to a family
			// called something else, which is why the fallback lookup does not require a match.
			const bool bFamilyOk = !bRequireFamily || (bHasFamily && FString(reinterpret_cast<const char*>(MatchFamily)) == Family);
			if (bHasFile && bFamilyOk && IsFile(reinterpret_cast<const char*>(MatchFile)))
			{
				// The string belongs to Match, so it is copied before the pattern is destroyed.
				File = FString(reinterpret_cast<const char*>(MatchFile));
			}
			FcPatternDestroy(Match);
		}
		FcPatternDestroy(Pattern);
		return File;
	}

	bool LooksBold(const FString& Name)
	{
		return Name.Contains(TEXT("Bold")) || Name.Contains(TEXT("Black")) || Name.Contains(TEXT("Heavy"));
	}

	// Tries the path as given, then its file name in the known directories, then fontconfig by
	// family and style, and last the fallback font. The result is empty only if there is no
	// fallback either.
	FString ResolveUncached(const FString& FontPath)
	{
		FString Path = FontPath.Replace(TEXT("\\"), TEXT("/"));
		if (Path.IsEmpty())
		{
			return FFontFileResolver::GetFallbackFile(false);
		}
		if (IsFile(Path.ToUtf8()))
		{
			return Path;
		}
		const FString Name = FPaths::GetCleanFilename(Path);
		if (!Name.IsEmpty() && !Name.Contains(TEXT("..")))
		{
			// The first directory holding the name wins, so the order of GFontDirs decides between
			// copies of one font.
			for (const char* Dir : GFontDirs)
			{
				const std::string Candidate = std::string(Dir) + "/" + Name.ToUtf8();
				if (IsFile(Candidate))
				{
					return FString(Candidate);
				}
			}
			// "Family-Style.ttf": let fontconfig find that family on this machine.
			const FString Base = FPaths::GetBaseFilename(Name);
			// "Roboto-Bold.ttf" gives family "Roboto" and style "Bold"; a name without a dash is
			// taken whole as the family, in style "Regular".
			FString Family = Base;
			FString Style = TEXT("Regular");
			int32 Dash = INDEX_NONE;
			if (Base.FindChar(u'-', Dash))
			{
				Family = Base.Left(Dash);
				Style = Base.Mid(Dash + 1);
			}
			if (!Family.IsEmpty())
			{
				const FString Found = MatchWithFontconfig(Family, Style, true);
				if (!Found.IsEmpty())
				{
					return Found;
				}
			}
		}
		// A name that looks bold gets the bold fallback, so emphasis survives the substitution.
		const FString Fallback = FFontFileResolver::GetFallbackFile(LooksBold(Name));
		UE_LOG(LogFont, Log, TEXT("No font file for %s; drawing it with %s"), *FontPath, *Fallback);
		return Fallback;
	}

	FT_Library GetFreeType()
	{
		// Started once, on first use. A failure is remembered as null, and LoadFace then returns
		// an empty face for any file.
		static FT_Library Library = []
		{
			FT_Library L = nullptr;
			if (FT_Init_FreeType(&L) != 0)
			{
				UE_LOG(LogFont, Error, TEXT("FreeType did not start: no text can be drawn"));
				return static_cast<FT_Library>(nullptr);
			}
			return L;
		}();
		return Library;
	}

	// cairo tells user data apart by the address of the key, so its content does not matter.
	const cairo_user_data_key_t GFaceKey = {0};

	// A font file loaded once for the run: its FreeType face and the cairo face over it.
	struct FLoadedFace
	{
		FT_Face Face = nullptr;
		cairo_font_face_t* CairoFace = nullptr;
	};

	// What is kept for one font file: its face, and the sizes made from it, keyed by pixel size in
	// 64ths. bLoaded separates a file not yet tried from one that failed to load.
	struct FFamilyEntry
	{
		FLoadedFace Face;
		bool bLoaded = false;
		std::unordered_map<int32, std::shared_ptr<FFontFaceSize>> Sizes;
	};

	// Faces live for the run (never destroyed, so nothing of FreeType or cairo is freed during exit).
	std::unordered_map<FString, FFamilyEntry>& Families()
	{
		static auto* Map = new std::unordered_map<FString, FFamilyEntry>();
		return *Map;
	}

	FLoadedFace LoadFace(const FString& File)
	{
		FLoadedFace Out;
		FT_Library Library = GetFreeType();
		if (!Library || File.IsEmpty())
		{
			return Out;
		}
		FT_Face Face = nullptr;
		if (FT_New_Face(Library, File.ToUtf8().c_str(), 0, &Face) != 0 || !Face)
		{
			UE_LOG(LogFont, Warning, TEXT("Could not read the font file %s"), *File);
			return Out;
		}
		// A bitmap-only font has no outlines to scale to an arbitrary pixel size.
		if (!(Face->face_flags & FT_FACE_FLAG_SCALABLE))
		{
			UE_LOG(LogFont, Warning, TEXT("%s is not a scalable font"), *File);
			FT_Done_Face(Face);
			return Out;
		}
		// The cairo face uses the FreeType face without owning it. Attaching it as user data with
		// a destroy callback ties the two lifetimes, so the FreeType face goes only when cairo has
		// finished with it.
		cairo_font_face_t* CairoFace = cairo_ft_font_face_create_for_ft_face(Face, 0);
		if (cairo_font_face_status(CairoFace) != CAIRO_STATUS_SUCCESS ||
		    cairo_font_face_set_user_data(CairoFace, &GFaceKey, Face, [](void* F) { FT_Done_Face(static_cast<FT_Face>(F)); }) !=
		        CAIRO_STATUS_SUCCESS)
		{
			cairo_font_face_destroy(CairoFace);
			FT_Done_Face(Face);
			return Out;
		}
		Out.Face = Face;
		Out.CairoFace = CairoFace;
		return Out;
	}

	FFamilyEntry& GetFamily(const FString& File)
	{
		// References to unordered_map elements survive later insertions, so a caller can hold one
		// entry while another file is being loaded.
		FFamilyEntry& Entry = Families()[File];
		if (!Entry.bLoaded)
		{
			// Set whether or not loading succeeds, so a bad file is read and reported once.
			Entry.bLoaded = true;
			Entry.Face = LoadFace(File);
		}
		return Entry;
	}

	// The caller owns the result and must destroy it; null means cairo refused the font.
	cairo_scaled_font_t* MakeScaledFont(cairo_font_face_t* Face, double PixelSize)
	{
		cairo_matrix_t FontMatrix;
		cairo_matrix_t Ctm;
		cairo_matrix_init_scale(&FontMatrix, PixelSize, PixelSize);
		// With an identity transform, the advances and extents come out in pixels at PixelSize.
		cairo_matrix_init_identity(&Ctm);
		cairo_font_options_t* Options = cairo_font_options_create();
		// Unhinted outlines and metrics: a text measures the same at every position and scales evenly.
		cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
		cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_NONE);
		cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_OFF);
		cairo_scaled_font_t* Scaled = cairo_scaled_font_create(Face, &FontMatrix, &Ctm, Options);
		cairo_font_options_destroy(Options);
		if (cairo_scaled_font_status(Scaled) != CAIRO_STATUS_SUCCESS)
		{
			cairo_scaled_font_destroy(Scaled);
			return nullptr;
		}
		return Scaled;
	}

	// Sizes nobody holds any more are dropped once a family has this many.
	constexpr size_t MaxSizesPerFamily = 64;

	inline bool IsFinite(const FVector2D& V) { return std::isfinite(V.X) && std::isfinite(V.Y); }
}

struct FFontCacheAccess
{
	static std::shared_ptr<FFontFaceSize> Get(const FString& File, float PixelSize)
	{
		// Sizes are rounded to 1/64 pixel so that nearly equal ones share an entry: 12.3 * 64 =
		// 787.2 gives key 787, which is built as 12.296875.
		const int32 Key = static_cast<int32>(std::lround(PixelSize * 64.0f));
		FFamilyEntry& Family = GetFamily(File);
		if (auto It = Family.Sizes.find(Key); It != Family.Sizes.end())
		{
			return It->second;
		}
		if (Family.Sizes.size() >= MaxSizesPerFamily)
		{
			for (auto It = Family.Sizes.begin(); It != Family.Sizes.end();)
			{
				// A use count of 1 means that only this map holds the size. Sizes still held
				// elsewhere stay, so the map can grow past the limit.
				It = It->second.use_count() == 1 ? Family.Sizes.erase(It) : std::next(It);
			}
		}
		// Built from the rounded key and not the requested size, so the entry does not depend on
		// which request came first.
		std::shared_ptr<FFontFaceSize> Made = Make(Family, File, Key / 64.0f);
		if (Made)
		{
			Family.Sizes.emplace(Key, Made);
		}
		return Made;
	}

private:
	static std::shared_ptr<FFontFaceSize> Make(FFamilyEntry& Family, const FString& File, float PixelSize)
	{
		FLoadedFace Primary = Family.Face;
		// Chosen from the file name, so characters missing from a bold font come from a bold
		// fallback.
		FString FallbackFile = FFontFileResolver::GetFallbackFile(LooksBold(File));
		if (!Primary.CairoFace)
		{
			// An unreadable file draws with the fallback face.
			if (FallbackFile.IsEmpty() || FallbackFile == File)
			{
				return nullptr;
			}
			// The fallback face becomes the primary one. Its name is then emptied so that it is
			// not added again as the second face.
			Primary = GetFamily(FallbackFile).Face;
			FallbackFile.Empty();
			if (!Primary.CairoFace)
			{
				return nullptr;
			}
		}
		auto Size = std::make_shared<FFontFaceSize>();
		Size->PixelSize = PixelSize;
		Size->Faces[0] = Primary.Face;
		Size->ScaledFonts[0] = MakeScaledFont(Primary.CairoFace, PixelSize);
		if (!Size->ScaledFonts[0])
		{
			return nullptr;
		}
		if (!FallbackFile.IsEmpty() && FallbackFile != File)
		{
			const FLoadedFace Fallback = GetFamily(FallbackFile).Face;
			// A second face identical to the first could not supply any missing character.
			if (Fallback.CairoFace && Fallback.Face != Primary.Face)
			{
				Size->Faces[1] = Fallback.Face;
				Size->ScaledFonts[1] = MakeScaledFont(Fallback.CairoFace, PixelSize);
			}
		}
		cairo_font_extents_t Extents;
		// Line metrics come from the primary face alone, so a character drawn from the fallback
		// does not change the line height.
		cairo_scaled_font_extents(static_cast<cairo_scaled_font_t*>(Size->ScaledFonts[0]), &Extents);
		Size->Ascent = static_cast<float>(Extents.ascent);
		Size->Descent = static_cast<float>(Extents.descent);
		return Size;
	}
};

// ---------------------------------------------------------------------------------------------------

FString FFontFileResolver::Resolve(const FString& FontPath)
{
	// Answers are kept for the run, fallbacks included, so the disk search and the log line happen
	// once for a path.
	static std::unordered_map<FString, FString> Cache;
	if (auto It = Cache.find(FontPath); It != Cache.end())
	{
		return It->second;
	}
	FString Resolved = ResolveUncached(FontPath);
	Cache.emplace(FontPath, Resolved);
	return Resolved;
}

// Regular and bold are looked up separately, once each, with DejaVu tried before fontconfig. If
// neither finds a file, the empty answer is kept and later calls do not search again.
FString FFontFileResolver::GetFallbackFile(bool bBold)
{
	static FString Cached[2];
	static bool bLooked[2] = {false, false};
	const int32 Index = bBold ? 1 : 0;
	if (!bLooked[Index])
	{
		bLooked[Index] = true;
		const std::string DejaVu =
		    bBold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
		if (IsFile(DejaVu))
		{
			Cached[Index] = FString(DejaVu);
		}
		else
		{
			Cached[Index] = MatchWithFontconfig(TEXT("sans-serif"), bBold ? TEXT("Bold") : TEXT("Regular"), false);
			if (Cached[Index].IsEmpty())
			{
				UE_LOG(LogFont, Error, TEXT("No fallback font on this machine (install fonts-dejavu-core)"));
			}
		}
	}
	return Cached[Index];
}

// ---------------------------------------------------------------------------------------------------

FFontFaceSize::~FFontFaceSize()
{
	// Only the scaled fonts belong to this object. The FreeType faces belong to the family entries
	// and are shared with other sizes, so they are left alone.
	for (void* Scaled : ScaledFonts)
	{
		if (Scaled)
		{
			cairo_scaled_font_destroy(static_cast<cairo_scaled_font_t*>(Scaled));
		}
	}
}

const FFontFaceSize::FGlyph& FFontFaceSize::GetGlyph(uint32 CodePoint)
{
	// Code points below 256 sit in a plain array and the others in a map. G refers to the cache
	// slot itself, so filling it in below is what stores the result.
	FGlyph& G = CodePoint < 256 ? Latin[CodePoint] : Others[CodePoint];
	if (G.bKnown)
	{
		return G;
	}
	G.bKnown = true;
	if (CodePoint == u'\t')
	{
		// A tab takes the glyph and advance of a space. The slot was picked above, so the result
		// is still stored under the tab.
		CodePoint = u' ';
	}
	else if (CodePoint < 0x20 || CodePoint == 0x7f)
	{
		// Control characters take no room and draw nothing.
		G.Index = 0;
		G.Advance = 0.0f;
		// Slot 0xff marks a character with nothing to draw; Layout leaves it out of its glyph
		// list.
		G.Slot = 0xff;
		return G;
	}
	uint32 Index = FT_Get_Char_Index(static_cast<FT_Face>(Faces[0]), CodePoint);
	uint8 Slot = 0;
	// Index 0 is the face's missing glyph. The fallback is used only if it really has the
	// character; otherwise the primary face's missing glyph stays.
	if (Index == 0 && Faces[1])
	{
		if (const uint32 FallbackIndex = FT_Get_Char_Index(static_cast<FT_Face>(Faces[1]), CodePoint))
		{
			Index = FallbackIndex;
			Slot = 1;
		}
	}
	cairo_glyph_t Glyph{Index, 0.0, 0.0};
	cairo_text_extents_t Extents;
	cairo_scaled_font_glyph_extents(static_cast<cairo_scaled_font_t*>(ScaledFonts[Slot]), &Glyph, 1, &Extents);
	G.Index = Index;
	G.Advance = static_cast<float>(Extents.x_advance);
	G.Slot = Slot;
	return G;
}

// ---------------------------------------------------------------------------------------------------
// FPainterFont

FPainterFont FPainterFont::Make(const FSlateFontInfo& FontInfo, const FVector2D& Scale, float ExtraSpacingPixels)
{
	FPainterFont Out;
	// Written as !(x > 0) so that NaN is turned away along with zero and negative values.
	if (!(FontInfo.Size > 0.0f) || !IsFinite(Scale) || !(Scale.X > 0.0) || !(Scale.Y > 0.0))
	{
		return Out;
	}
	FString File = FontInfo.ResolveFontFile();
	if (File.IsEmpty())
	{
		File = TEXT("Slate/Fonts/Roboto-Regular.ttf");
	}
	// The vertical scale sets the face size and the rest becomes horizontal stretch: a Scale of
	// (3, 2) makes the face twice as big with a Stretch of 1.5. The cap applies to the height
	// only.
	const float PixelSize = std::min(KalvFont::PointsToPixels(FontInfo.Size) * static_cast<float>(Scale.Y), KalvFont::MaxPixelSize);
	const double Stretch = Scale.X / Scale.Y;
	// Below a quarter pixel nothing is legible; stretches beyond a thousand are mistakes.
	if (!(PixelSize >= 0.25f) || !(Stretch >= 1e-3 && Stretch <= 1e3))
	{
		return Out;
	}
	// The face may come back null, when neither the file nor the fallback can be loaded. The
	// returned font then has no face and measures as zero.
	Out.Face = FFontCacheAccess::Get(FFontFileResolver::Resolve(File), PixelSize);
	if (!Out.Face)
	{
		return Out;
	}
	Out.Stretch = static_cast<float>(Stretch);
	const float Extra = std::isfinite(ExtraSpacingPixels) ? ExtraSpacingPixels : 0.0f;
	// LetterSpacing is in thousandths of the font size: 100 at 20 pixels adds 2. Extra is in final
	// pixels, so it is divided by the stretch that widths are later multiplied by.
	Out.Spacing = FontInfo.LetterSpacing / 1000.0f * Out.Face->PixelSize + Extra / Out.Stretch;
	Out.OutlineSize = FontInfo.OutlineSettings.OutlineSize * static_cast<float>(Scale.Y);
	Out.OutlineColor = FontInfo.OutlineSettings.OutlineColor;
	return Out;
}

// Uses the font's legacy size times its scaling factor. A null font gives one that measures as
// zero.
FPainterFont FPainterFont::Make(const UFont* Font, const FVector2D& Scale, float ExtraSpacingPixels)
{
	if (!Font)
	{
		return FPainterFont();
	}
	FSlateFontInfo Info = Font->GetLegacySlateFontInfo();
	return Make(Info, Scale, ExtraSpacingPixels);
}

FPainterFont FPainterFont::MakeFromFile(const FString& FontPath, float SizePoints, const FVector2D& Scale)
{
	return Make(FSlateFontInfo(FontPath, SizePoints), Scale);
}

float FPainterFont::GetPixelSize() const { return Face ? Face->PixelSize : 0.0f; }

float FPainterFont::GetAscent() const { return Face ? Face->Ascent : 0.0f; }

float FPainterFont::GetLineHeight() const { return Face ? Face->Ascent + Face->Descent : 0.0f; }

namespace
{
	// The next code point of UTF-16 text; a lone surrogate reads as U+FFFD.
	inline uint32 NextCodePoint(const TCHAR* Text, int32 Length, int32& I)
	{
		const uint32 C = Text[I++];
		if (C >= 0xD800 && C <= 0xDBFF)
		{
			if (I < Length && Text[I] >= 0xDC00 && Text[I] <= 0xDFFF)
			{
				const uint32 Low = Text[I++];
				// Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
				return 0x10000 + ((C - 0xD800) << 10) + (Low - 0xDC00);
			}
			return 0xFFFD;
		}
		if (C >= 0xDC00 && C <= 0xDFFF)
		{
			return 0xFFFD;
		}
		return C;
	}

	// The glyphs of one line in order, line breaks skipped: OnGlyph gets each glyph and the pen
	// before it. Returns the width, without the spacing after the last character.
	template <typename FOnGlyph>
	float WalkGlyphs(FFontFaceSize& Face, float Spacing, const TCHAR* Text, int32 Length, FOnGlyph&& OnGlyph)
	{
		float Pen = 0.0f;
		int32 Count = 0;
		for (int32 I = 0; I < Length;)
		{
			const uint32 CodePoint = NextCodePoint(Text, Length, I);
			if (CodePoint == u'\r' || CodePoint == u'\n')
			{
				continue;
			}
			const FFontFaceSize::FGlyph G = Face.GetGlyph(CodePoint);
			OnGlyph(G, Pen);
			Pen += G.Advance + Spacing;
			++Count;
		}
		// Three glyphs of advance 10 with spacing 2 leave the pen at 36 and the width at 34. The
		// clamp keeps a strongly negative spacing from giving a negative width.
		return Count > 0 ? std::max(0.0f, Pen - Spacing) : 0.0f;
	}
}

// Positions and the returned width are before Stretch, unlike MeasureWidth, which applies it. The
// output array is emptied even when there is nothing to lay out.
float FPainterFont::Layout(const TCHAR* Text, int32 Length, TArray<FLaidGlyph>& OutGlyphs) const
{
	OutGlyphs.Reset(Length);
	if (!Face || !Text || Length <= 0)
	{
		return 0.0f;
	}
	return WalkGlyphs(*Face, Spacing, Text, Length,
	    [&OutGlyphs](const FFontFaceSize::FGlyph& G, float Pen)
	    {
		    if (G.Slot != 0xff)
		    {
			    OutGlyphs.Add(FLaidGlyph{G.Index, Pen, G.Slot});
		    }
	    });
}

float FPainterFont::MeasureWidth(const TCHAR* Text, int32 Length) const
{
	if (!Face || !Text || Length <= 0)
	{
		return 0.0f;
	}
	return WalkGlyphs(*Face, Spacing, Text, Length, [](const FFontFaceSize::FGlyph&, float) {}) * Stretch;
}

FVector2D FPainterFont::Measure(const TCHAR* Text, int32 Length) const
{
	if (!Face || !Text || Length <= 0)
	{
		return FVector2D::ZeroVector;
	}
	float Widest = 0.0f;
	int32 Lines = 0;
	int32 LineStart = 0;
	// Runs one step past the end so that the last line is counted without a closing line break.
	// "a\nb" is two lines, and so is "a\n", whose second line is empty.
	for (int32 I = 0; I <= Length; ++I)
	{
		if (I < Length && Text[I] != u'\n')
		{
			continue;
		}
		Widest = std::max(Widest, MeasureWidth(Text + LineStart, I - LineStart));
		LineStart = I + 1;
		++Lines;
	}
	// The widest line sets the width, and empty lines still add their height.
	return FVector2D(Widest, Lines * GetLineHeight());
}

FVector2D FPainterFont::Measure(const FString& Text) const { return Measure(*Text, Text.Len()); }

// ---------------------------------------------------------------------------------------------------
// UFont

FSlateFontInfo UFont::GetLegacySlateFontInfo() const { return FSlateFontInfo(this, static_cast<float>(LegacyFontSize) * ScalingFactor); }

// The height of one line, ascent plus descent, at the legacy size; 0 if no face can be loaded.
float UFont::GetMaxCharHeight() const { return FPainterFont::Make(this).GetLineHeight(); }

void UFont::GetStringHeightAndWidth(const FString& Text, int32& Height, int32& Width) const
{
	const FVector2D Size = FPainterFont::Make(this).Measure(Text);
	// Rounded up so that the whole-pixel box still holds the text: 10.2 becomes 11.
	Height = static_cast<int32>(std::ceil(Size.Y));
	Width = static_cast<int32>(std::ceil(Size.X));
}

namespace
{
	UFont* GetEngineFont(TWeakObjectPtr<UFont>& Slot, const TCHAR* Name, int32 LegacySize)
	{
		// Slot is a weak pointer, so the font is created again if the earlier object is gone.
		if (UFont* Existing = Slot.Get())
		{
			return Existing;
		}
		UFont* Font = NewObject<UFont>(nullptr, UFont::StaticClass(), FName(Name));
		Font->LegacyFontSize = LegacySize;
		Font->LegacyFontName = FName(TEXT("Roboto"));
		Font->CompositeFont.DefaultTypeface.AppendFont(FName(TEXT("Regular")), TEXT("Slate/Fonts/Roboto-Regular.ttf"))
		    .AppendFont(FName(TEXT("Bold")), TEXT("Slate/Fonts/Roboto-Bold.ttf"))
		    .AppendFont(FName(TEXT("Italic")), TEXT("Slate/Fonts/Roboto-Italic.ttf"))
		    .AppendFont(FName(TEXT("BoldItalic")), TEXT("Slate/Fonts/Roboto-BoldItalic.ttf"))
		    .AppendFont(FName(TEXT("Light")), TEXT("Slate/Fonts/Roboto-Light.ttf"));
		// The slot does not keep the object alive; rooting it does.
		Font->AddToRoot();
		Slot = Font;
		return Font;
	}

	// One slot for each engine font; their sizes differ, so the size names the slot.
	template <int32 LegacySize>
	UFont* EngineFont(const TCHAR* Name)
	{
		// Each LegacySize value has its own static. A second font given a size already in use
		// would get the first one's object, and its own name would be ignored.
		static TWeakObjectPtr<UFont> Slot;
		return GetEngineFont(Slot, Name, LegacySize);
	}
}

UFont* UFont::GetTinyFont() { return EngineFont<9>(TEXT("TinyFont")); }

UFont* UFont::GetSmallFont() { return EngineFont<10>(TEXT("SmallFont")); }

UFont* UFont::GetMediumFont() { return EngineFont<14>(TEXT("MediumFont")); }

UFont* UFont::GetLargeFont() { return EngineFont<24>(TEXT("LargeFont")); }

UFont* UFont::GetSubtitleFont() { return EngineFont<16>(TEXT("SubtitleFont")); }
