// The chart pane's document: its whole set-up written to and read from XML text, and the value texts it is made of.
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/TablaIndicadores.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidMercadoRow.h"
#include "Session/DatosCartera.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Xml/XmlParser.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace
{
	// Opaque ARGB values. LeeIndicadorDocumento puts them in place of a document's own line
	// colours when bColoresDefecto is set.
	constexpr uint32 Negro = 0xff000000u, Rojo = 0xffff0000u, Verde = 0xff00ff00u, Magenta = 0xffff00ffu;

	// Indicator parameters beyond this are no settings a user makes; a document that has them was
	// not written by a pane.
	constexpr float MaximoParametro = 100000.0f;

	// The parser drops a text of blanks only and turns a carriage return into a line feed.
	bool EsBlanco(TCHAR C) { return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r'; }

	// "&", "<" and ">" as entities and a carriage return as a reference; a value of blanks only
	// wholly as references. Any other value as it is, so documents without such texts keep their form.
	FString Escapa(const FString& Valor)
	{
		// Starts false for an empty value, which therefore leaves through the early return as it
		// came instead of counting as blanks only.
		bool bSoloBlancos = !Valor.IsEmpty();
		bool bCambia = false;
		for (int32 I = 0; I < Valor.Len(); ++I)
		{
			const TCHAR C = Valor[I];
			bCambia |= C == u'&' || C == u'<' || C == u'>' || C == u'\r';
			bSoloBlancos &= EsBlanco(C);
		}
		// Both flags have to be known before any output, because the blanks-only case changes how
		// every character is written; hence one pass to classify and a second to build.
		if (!bCambia && !bSoloBlancos)
		{
			return Valor;
		}
		FString Salida;
		for (int32 I = 0; I < Valor.Len(); ++I)
		{
			const TCHAR C = Valor[I];
			if (C == u'&')
			{
				Salida += TEXT("&amp;");
			}
			else if (C == u'<')
			{
				Salida += TEXT("&lt;");
			}
			else if (C == u'>')
			{
				Salida += TEXT("&gt;");
			}
			else if (C == u'\r' || bSoloBlancos)
			{
				// Two spaces alone become two references with code 32, while the spaces in "a b"
				// stay plain, since bSoloBlancos is false there. A carriage return takes this path
				// in any value.
				Salida += FString::Printf(TEXT("&#%d;"), int32(C));
			}
			else
			{
				Salida.AppendChar(C);
			}
		}
		return Salida;
	}

	// Every line break as a reference, so the text comes back exactly.
	FString EscapaLiteral(const FString& Valor)
	{
		FString Salida;
		for (int32 I = 0; I < Valor.Len(); ++I)
		{
			const TCHAR C = Valor[I];
			if (C == u'\n')
			{
				Salida += TEXT("&#10;");
			}
			else if (C == u'\r')
			{
				Salida += TEXT("&#13;");
			}
			else
			{
				// Passing one character at a time makes a lone space or tab a blanks-only value
				// for Escapa, so in this form each of them also becomes a reference, wherever it
				// stands in the text.
				Salida += Escapa(FString::Chr(C));
			}
		}
		return Salida;
	}

	// A null node, a missing child and an empty child all give an empty string. Callers that must
	// tell a missing element from an empty one have to use FindChildNode themselves.
	FString Texto(const FXmlNode* Nodo, const TCHAR* Etiqueta)
	{
		const FXmlNode* Hijo = Nodo ? Nodo->FindChildNode(Etiqueta) : nullptr;
		return Hijo ? Hijo->GetContent() : FString();
	}

	// Whole numbers: a sign and digits, nothing else.
	bool LeeEntero(const FString& Texto, int64& Valor)
	{
		const std::string T = Texto.TrimStartAndEnd().ToUtf8();
		SIZE_T I = T.size() > 0 && (T[0] == '-' || T[0] == '+') ? 1 : 0;
		// Refuses an empty text and a lone sign. Eighteen digits at most keeps the number under
		// the int64 limit of about 9.22e18, so strtoll below cannot overflow.
		if (I >= T.size() || T.size() - I > 18)
		{
			return false;
		}
		for (SIZE_T K = I; K < T.size(); ++K)
		{
			if (T[K] < '0' || T[K] > '9')
			{
				return false;
			}
		}
		// Every character after the sign is known to be a digit by now, so strtoll consumes the
		// whole text and needs no end pointer. Valor is left untouched on each failing path.
		Valor = std::strtoll(T.c_str(), nullptr, 10);
		return true;
	}

	// Decimal numbers with a point: a sign, digits, a fraction and an exponent; no hex, no infinities.
	bool LeeDecimal(const FString& Texto, double& Valor)
	{
		const std::string T = Texto.TrimStartAndEnd().ToUtf8();
		if (T.empty() || T.size() > 64)
		{
			return false;
		}
		// strtod by itself would also take "inf", "nan" and hexadecimal forms; this filter stops
		// them because their letters are not in the set.
		for (const char C : T)
		{
			if (!((C >= '0' && C <= '9') || C == '.' || C == '-' || C == '+' || C == 'e' || C == 'E'))
			{
				return false;
			}
		}
		char* Fin = nullptr;
		Valor = std::strtod(T.c_str(), &Fin);
		// The end pointer must reach the end of the text, which refuses "1-2" or a lone point even
		// though their characters pass the filter. The finite test catches an exponent too large
		// for a double, such as "1e999". Valor may have been written even when the result is
		// false.
		return Fin == T.c_str() + T.size() && std::isfinite(Valor);
	}

	// The check text: "Checked" or "Unchecked"; read, anything but "Unchecked" is on.
	FString Marca(bool bValor) { return bValor ? TEXT("Checked") : TEXT("Unchecked"); }
	// A missing element reads as empty and so counts as checked. A caller that wants to keep a
	// default in that case must test for the empty text first, as LeeDibujo does.
	bool LeeMarca(const FXmlNode* Nodo, const TCHAR* Etiqueta) { return !(Texto(Nodo, Etiqueta) == TEXT("Unchecked")); }
	FString Verdad(bool bValor) { return bValor ? TEXT("True") : TEXT("False"); }
	// The two readings of a true/false text.
	bool SoloTrue(const FXmlNode* Nodo, const TCHAR* Etiqueta) { return Texto(Nodo, Etiqueta) == TEXT("true"); }
	// Differs from SoloTrue in what a missing or odd text gives: true here, false there. FString's
	// == ignores case, so the "True" and "False" that Verdad writes match these lower-case words.
	bool SalvoFalse(const FXmlNode* Nodo, const TCHAR* Etiqueta) { return !(Texto(Nodo, Etiqueta) == TEXT("false")); }

	// The number is ARGB but the text is RRGGBBAA: 0xffff0000, opaque red, is written "FF0000FF".
	// LeerColorXml turns it back.
	FString Hex(uint32 Argb) { return FColor(Argb).ToHex(); }
	FString Hex(const FColor& Color) { return Color.ToHex(); }
	FString Agrupado(int64 Valor) { return FString::FormatAsNumber(Valor); }

	// A line setting as a document gives it: thickness 1 to 4 and dash 0 to 4, anything else the default.
	void Acota(FLineaIndicador& L)
	{
		// A fresh line supplies the fallbacks. A missing thickness arrives as -1 from LeerXml or
		// as 0 through the decimal reader, and both fall outside 1 to 4.
		const FLineaIndicador Defecto;
		if (L.Grosor < 1 || L.Grosor > 4)
		{
			L.Grosor = Defecto.Grosor;
		}
		if (L.Estilo < 0 || L.Estilo > 4)
		{
			L.Estilo = Defecto.Estilo;
		}
		// Calculo is held to 0 to 100 in the same way; a value outside becomes the default and is
		// not clamped to the nearer end.
		if (L.Calculo < 0 || L.Calculo > 100)
		{
			L.Calculo = Defecto.Calculo;
		}
	}

	// Looks at both parameters of every line, including lines the kind does not use. One bad
	// number makes LeeIndicadorDocumento drop the whole indicator, so nothing is built from a
	// half-corrected setting. Exactly 100000 or -100000 still passes.
	bool ParametrosValidos(const FGraficoIndicador& S)
	{
		for (const FLineaIndicador& L : S.Lineas)
		{
			for (const float V : {L.Valor, L.ValorSecundario})
			{
				if (!std::isfinite(V) || std::fabs(V) > MaximoParametro)
				{
					return false;
				}
			}
		}
		return true;
	}

	// Kinds drawn in a pane of their own.
	bool EnPanelPropio(int32 Tipo)
	{
		// Decides where LeeIndicadorDocumento builds an indicator: true goes through
		// CrearPanelIndicador, anything else is added to the price canvas. A new kind that is not
		// listed here lands on the price canvas.
		switch (Tipo)
		{
		case ETipoIndicador::RSI:
		case ETipoIndicador::MOM:
		case ETipoIndicador::STO:
		case ETipoIndicador::MACD:
		case ETipoIndicador::WilliansR:
		case ETipoIndicador::TRIX:
		case ETipoIndicador::CCI:
		case ETipoIndicador::AROON:
		case ETipoIndicador::ACD:
		case ETipoIndicador::ATR:
		case ETipoIndicador::AO:
		case ETipoIndicador::ADX:
		case ETipoIndicador::ElderRay:
		case ETipoIndicador::MFI:
		case ETipoIndicador::IVN:
		case ETipoIndicador::IVP: return true;
		default: return false;
		}
	}

	// The document's codes of the drawing kinds.
	struct FCodigoDibujo
	{
		// The kind as FDatosDibujo::Tipo holds it in memory.
		int32 Tipo;
		// The number that stands for that kind in the document's "Tipo" and "TipoLinea" elements.
		int32 Codigo;
	};
	// No kind and no code appears twice, which lets CodigoDibujo and TipoDibujo search the same
	// table in opposite directions: kind 12 is written as 18, and 18 reads back as 12. Changing a
	// pair changes the meaning of documents already stored.
	constexpr FCodigoDibujo CodigosDibujo[] = {
	    {1, 19}, {2, 13}, {3, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}, {10, 6}, {12, 18}, {15, 7}, {16, 8}, {17, 9}, {18, 12}};

	// The text of a text object as its "TextoRectangle" carries it.
	FString ConSaltosEscritos(const FString& T)
	{
		// A line feed between "a" and "b" is written "a-nb". The replacement is case-sensitive,
		// like its inverse below, so "-N" and "-R" are never taken for breaks.
		return T.Replace(TEXT("\r"), TEXT("-r"), ESearchCase::CaseSensitive).Replace(TEXT("\n"), TEXT("-n"), ESearchCase::CaseSensitive);
	}
	FString ConSaltosLeidos(const FString& T)
	{
		return T.Replace(TEXT("-r"), TEXT("\r"), ESearchCase::CaseSensitive).Replace(TEXT("-n"), TEXT("\n"), ESearchCase::CaseSensitive);
	}
	// A text whose "-r" or "-n" would read back as a line break also goes whole into this element.
	const TCHAR* const EtiquetaLiteral = TEXT("TextoLiteral");
	// "non-negative" is such a text: ConSaltosLeidos would turn it into "non", a line break and
	// "egative". EscribirDibujoXml then adds the literal element, which LeeDibujo prefers.
	bool TieneGuionSalto(const FString& T)
	{
		return T.Contains(TEXT("-r"), ESearchCase::CaseSensitive) || T.Contains(TEXT("-n"), ESearchCase::CaseSensitive);
	}
}

// ---------------------------------------------------------------------------------------------
// Value texts

FString UUserWidGrafico::EscribirXml(const TCHAR* Etiqueta, const FString& Valor)
{
	// Only the value is escaped; the tag must already be a valid element name. Nested elements
	// cannot be passed as a value, as their angle brackets would become entities, so callers
	// append those to the text directly.
	const FString Tag(Etiqueta);
	return TEXT("<") + Tag + TEXT(">") + Escapa(Valor) + TEXT("</") + Tag + TEXT(">");
}

// Drops the fraction toward zero, so 2.9 gives "2" and -2.9 gives "-2". Infinities and NaN give
// "0".
FString UUserWidGrafico::EnteroATexto(double Valor)
{
	if (!std::isfinite(Valor))
	{
		return TEXT("0");
	}
	// Just inside the int64 range. Without the clamp, converting a larger double to int64 would be
	// undefined.
	constexpr double Limite = 9.0e18;
	const int64 Entero = static_cast<int64>(std::trunc(FMath::Clamp(Valor, -Limite, Limite)));
	return FString(std::to_string(Entero));
}

// Four decimals with a point and no grouping, the form LeerDecimalXml reads back; 0.02 is stored
// as "0.0200".
FString UUserWidGrafico::DecimalATexto(double Valor)
{
	if (!std::isfinite(Valor))
	{
		return TEXT("0.0000");
	}
	FString T = FGraficoMotor::CambiaSeparadores(FString::Printf(TEXT("%.4f"), Valor), 1);
	// The points have to go before the comma becomes a point. In the other order the decimal
	// separator itself would be removed and the number would grow ten thousand times.
	T.ReplaceInline(TEXT("."), TEXT(""));
	T.ReplaceInline(TEXT(","), TEXT("."));
	return T;
}

// Day, month and hour carry no leading zero, minutes and seconds do: 5 March 2021 at nine, four
// minutes and seven seconds is "5/3/2021 9:04:07".
FString UUserWidGrafico::FechaATexto(const FDateTime& Fecha)
{
	return FString::Printf(TEXT("%d/%d/%d %d:%02d:%02d"), Fecha.GetDay(), Fecha.GetMonth(), Fecha.GetYear(), Fecha.GetHour(),
	    Fecha.GetMinute(), Fecha.GetSecond());
}

// The result -1 stands for a missing element, a text that is no whole number and a value outside
// int32. A real -1 looks the same, so callers test for the range they accept, and -1 falls outside
// it.
int32 UUserWidGrafico::LeerXml(const FXmlNode* Nodo, const TCHAR* Etiqueta)
{
	int64 Valor = 0;
	// The number is parsed as 64 bits and compared with the int32 limits before narrowing;
	// otherwise a large value would wrap into one that looks valid.
	if (!LeeEntero(Texto(Nodo, Etiqueta), Valor) || Valor < std::numeric_limits<int32>::min() || Valor > std::numeric_limits<int32>::max())
	{
		return -1;
	}
	return static_cast<int32>(Valor);
}

// Failure gives 0, which cannot be told from a stored 0. Where 0 makes no sense the caller
// replaces it, as the ICHIMOKU branch does with its second line's parameter.
float UUserWidGrafico::LeerDecimalXml(const FXmlNode* Nodo, const TCHAR* Etiqueta)
{
	double Valor = 0.0;
	// Accepts "12,5" as well as "12.5", which the prices of the drawings need since they are
	// written with a comma. Grouped text fails: "1,234.5" becomes "1.234.5", is not read to its
	// end and gives 0.
	if (!LeeDecimal(Texto(Nodo, Etiqueta).Replace(TEXT(","), TEXT(".")), Valor) || std::fabs(Valor) > std::numeric_limits<float>::max())
	{
		return 0.0f;
	}
	return static_cast<float>(Valor);
}

// A missing or empty element gives tick 0, the first day of year 1. CargarXml checks for the empty
// text itself before it overwrites the pane's own range.
FDateTime UUserWidGrafico::LeerFechaXml(const FXmlNode* Nodo, const TCHAR* Etiqueta)
{
	const FString T = Texto(Nodo, Etiqueta);
	// Midnight in a document is midnight: it reads with the terminal's own reader, not the server's.
	return T.IsEmpty() ? FDateTime(0) : UZendavoGameInstance::LeeFechaHoraPropia(T);
}

// Takes two notations and always answers in ARGB. A missing element is opaque black, so a caller
// with a better fallback has to look for the element first.
uint32 UUserWidGrafico::LeerColorXml(const FXmlNode* Nodo, const TCHAR* Etiqueta)
{
	const FXmlNode* Hijo = Nodo ? Nodo->FindChildNode(Etiqueta) : nullptr;
	if (!Hijo)
	{
		return 0xff000000u;
	}
	const FString& T = Hijo->GetContent();
	// A minus sign never occurs in a hexadecimal colour, so its presence alone picks the signed
	// decimal notation.
	if (T.Contains(TEXT("-")))
	{
		// A colour saved as a signed ARGB number.
		int64 Valor = 0;
		if (!LeeEntero(T, Valor))
		{
			return 0xffffffffu;
		}
		// The cast keeps the low 32 bits, and alpha is then forced to opaque: "-65536" is
		// 0xffff0000, red.
		return (static_cast<uint32>(Valor) & 0x00ffffffu) | 0xff000000u;
	}
	// The text is RRGGBBAA and the result ARGB, so "0000FFFF" comes back as 0xff0000ff, opaque
	// blue.
	return FColor::FromHex(T).DWColor();
}

int32 UUserWidGrafico::CodigoDibujo(int32 Tipo)
{
	for (const FCodigoDibujo& C : CodigosDibujo)
	{
		if (C.Tipo == Tipo)
		{
			return C.Codigo;
		}
	}
	return 0;
}

int32 UUserWidGrafico::TipoDibujo(int32 Codigo)
{
	for (const FCodigoDibujo& C : CodigosDibujo)
	{
		if (C.Codigo == Codigo)
		{
			return C.Tipo;
		}
	}
	// Also the result for a missing "TipoLinea": LeerXml gives -1 then, and no code in the table
	// is negative.
	return FDatosDibujo::Linea;
}

// ---------------------------------------------------------------------------------------------
// Writing

FString UUserWidGrafico::EscribirIndicadorXml(const FGraficoIndicador& I) const
{
	// Gives only the indicator's inner elements; GuardarXml puts the enclosing tag around them,
	// which lets it add the height and the drawings of an indicator's own pane within the same
	// element.
	const FLineaIndicador* L = I.Lineas;
	const bool bSAR = I.Indicador == ETipoIndicador::SAR;
	const UGraficoCanvas* Canvas = GrafCanvas.Get();
	FString T;
	const auto E = [&T](const TCHAR* Etiqueta, const FString& Valor) { T += EscribirXml(Etiqueta, Valor); };
	const auto Entero = [](double V) { return EnteroATexto(V); };
	// The canvas knows the value it is showing; before there is a canvas the codes come from the
	// pane's DatosValor.
	E(TEXT("Codigo"), Canvas ? Canvas->Motor.ISIN : DatosValor.ISIN);
	E(TEXT("Plaza"), Canvas ? Canvas->Motor.Plaza : DatosValor.Plaza);
	E(TEXT("Indicador"), Entero(I.Indicador));
	E(TEXT("Nombre"), I.Nombre);
	E(TEXT("Color"), Hex(L[0].Color));
	E(TEXT("Calculo1"), Entero(L[0].Calculo));
	E(TEXT("Grosor1"), Entero(L[0].Grosor));
	E(TEXT("Estilo1"), Entero(L[0].Estilo));
	E(TEXT("ValInfo"), TEXT("True"));
	E(TEXT("ValInfoMenu"), TEXT("True"));
	// SAR works with fractions such as 0.02, which the whole-number form would cut to 0. The other
	// kinds are written as whole numbers, so a fraction in their parameter is not stored.
	E(TEXT("Valor1"), bSAR ? DecimalATexto(L[0].Valor) : Entero(L[0].Valor));
	if (bSAR)
	{
		E(TEXT("ValorSecundario"), DecimalATexto(L[0].ValorSecundario));
	}
	// The element names are passed in because their numbers do not follow the line index: index 1
	// is "Grosor2" for most kinds here, while ICHIMOKU writes index 2 under that name.
	const auto GrosorEstilo = [&](int32 K, const TCHAR* Grosor, const TCHAR* Estilo)
	{
		E(Grosor, Entero(L[K].Grosor));
		E(Estilo, Entero(L[K].Estilo));
	};
	// The same element name can hold a different line from kind to kind: "Valor2" is index 1 for
	// BOLL but index 2 for ICHIMOKU. The switch in LeeIndicadorDocumento does the mapping back, so
	// a change to a branch here has to be weighed against the branch there.
	switch (I.Indicador)
	{
	case ETipoIndicador::MaxMin:
		E(TEXT("Color1"), Hex(L[1].Color));
		GrosorEstilo(1, TEXT("Grosor2"), TEXT("Estilo2"));
		break;
	case ETipoIndicador::BOLL:
		E(TEXT("Color1"), Hex(L[1].Color));
		E(TEXT("Color2"), Hex(L[2].Color));
		E(TEXT("Valor2"), Entero(L[1].Valor));
		E(TEXT("Valor3"), Entero(L[2].Valor));
		E(TEXT("Rellenar"), Verdad(L[0].Rellenar));
		E(TEXT("RellenarColor"), Hex(L[0].RellenarColor));
		GrosorEstilo(1, TEXT("Grosor2"), TEXT("Estilo2"));
		GrosorEstilo(2, TEXT("Grosor3"), TEXT("Estilo3"));
		E(TEXT("Visible2"), Verdad(L[1].Visible));
		E(TEXT("Visible3"), Verdad(L[2].Visible));
		break;
	case ETipoIndicador::MACD:
		E(TEXT("Color1"), Hex(L[1].Color));
		E(TEXT("Color2"), Hex(L[2].Color));
		E(TEXT("Valor2"), Entero(L[1].Valor));
		E(TEXT("Valor3"), Entero(L[2].Valor));
		E(TEXT("Valor4"), Entero(L[3].Valor));
		GrosorEstilo(1, TEXT("Grosor2"), TEXT("Estilo2"));
		E(TEXT("Visible2"), TEXT("True"));
		E(TEXT("Visible3"), TEXT("True"));
		break;
	case ETipoIndicador::ElderRay:
		E(TEXT("Color1"), Hex(L[1].Color));
		E(TEXT("Valor2"), Entero(L[1].Valor));
		GrosorEstilo(1, TEXT("Grosor2"), TEXT("Estilo2"));
		E(TEXT("Visible2"), TEXT("True"));
		E(TEXT("Visible3"), TEXT("True"));
		break;
	case ETipoIndicador::ICHIMOKU:
		E(TEXT("RellenarColor"), Hex(L[1].RellenarColor));
		E(TEXT("Color1"), Hex(L[2].Color));
		E(TEXT("Color2"), Hex(L[3].Color));
		E(TEXT("Color3"), Hex(L[4].Color));
		// Index 1 has its parameter under this name, since "Valor2" to "Valor4" are taken by
		// indices 2 to 4.
		E(TEXT("ValorSecundario"), Entero(L[1].Valor));
		E(TEXT("Valor2"), Entero(L[2].Valor));
		E(TEXT("Valor3"), Entero(L[3].Valor));
		E(TEXT("Valor4"), Entero(L[4].Valor));
		GrosorEstilo(2, TEXT("Grosor2"), TEXT("Estilo2"));
		GrosorEstilo(3, TEXT("Grosor3"), TEXT("Estilo3"));
		GrosorEstilo(4, TEXT("Grosor4"), TEXT("Estilo4"));
		E(TEXT("Visible2"), TEXT("True"));
		E(TEXT("Visible3"), TEXT("True"));
		break;
	case ETipoIndicador::STO:
		E(TEXT("Color1"), Hex(L[1].Color));
		E(TEXT("Valor2"), Entero(L[1].Valor));
		// The third line's parameter. An STO (14,3,5) has 14 in "Valor1", 5 in "Valor2" and 3
		// here.
		E(TEXT("Valor1Sec"), Entero(L[2].Valor));
		GrosorEstilo(1, TEXT("Grosor2"), TEXT("Estilo2"));
		break;
	case ETipoIndicador::AROON:
		E(TEXT("Color1"), Hex(L[1].Color));
		GrosorEstilo(1, TEXT("Grosor2"), TEXT("Estilo2"));
		break;
	case ETipoIndicador::TRIX:
	case ETipoIndicador::IVN:
	case ETipoIndicador::IVP:
		E(TEXT("Color1"), Hex(L[1].Color));
		E(TEXT("Valor2"), Entero(L[1].Valor));
		GrosorEstilo(1, TEXT("Grosor2"), TEXT("Estilo2"));
		break;
	case ETipoIndicador::ADX:
		E(TEXT("Color1"), Hex(L[1].Color));
		// The second line's colour goes out under both names; the reader takes it from "Color2"
		// and the third line's colour from "Color3".
		E(TEXT("Color2"), Hex(L[1].Color));
		GrosorEstilo(1, TEXT("Grosor2"), TEXT("Estilo2"));
		E(TEXT("Color3"), Hex(L[2].Color));
		GrosorEstilo(2, TEXT("Grosor4"), TEXT("Estilo4"));
		break;
	default: break;
	}
	return T;
}

// Writes the inner elements of one drawing; the caller adds the enclosing tag, and where it puts
// the result, inside an indicator or at the top level, decides which canvas the drawing returns
// to.
FString UUserWidGrafico::EscribirDibujoXml(const FDatosDibujo& D) const
{
	FString T;
	const auto E = [&T](const TCHAR* Etiqueta, const FString& Valor) { T += EscribirXml(Etiqueta, Valor); };
	// Prices as the engine's finest value text, in the decimal-comma form without thousands points.
	const auto Precio = [](float V) { return FGraficoMotor::TextoValor(std::isfinite(V) ? V : 0.0f, 4).Replace(TEXT("."), TEXT("")); };
	// The same code goes into "Tipo" and "TipoLinea". LeeDibujo takes the kind from "TipoLinea"
	// and looks at "Tipo" only for two class names.
	const FString Codigo = EnteroATexto(CodigoDibujo(D.Tipo));
	E(TEXT("Nombre"), D.Nombre);
	E(TEXT("Tipo"), Codigo);
	E(TEXT("entryStartFecha"), FechaATexto(D.entryStartFecha));
	E(TEXT("entryStartY"), Precio(D.entryStartY));
	E(TEXT("endPointFecha"), FechaATexto(D.endPointFecha));
	E(TEXT("endPointY"), Precio(D.endPointY));
	E(TEXT("Color"), Hex(D.Color));
	E(TEXT("ColorLine"), Hex(D.ColorLine));
	E(TEXT("PenWidth"), EnteroATexto(D.PenWidth));
	E(TEXT("PenEstilo"), EnteroATexto(D.PenEstilo));
	E(TEXT("TipoLinea"), Codigo);
	E(TEXT("MotrarDato"), TEXT("Unchecked"));
	E(TEXT("ExtenderLinea1"), Marca(D.ExtenderLinea1));
	E(TEXT("ExtenderLinea2"), Marca(D.ExtenderLinea2));
	E(TEXT("Bloqueado"), Verdad(D.Bloqueado == 1));
	E(TEXT("Visible"), Verdad(D.Visible));
	E(TEXT("startPuntoPara"), Precio(D.startPuntoPara));
	switch (D.Tipo)
	{
	case 1:
	case 2:
	case FDatosDibujo::Soporte:
	case FDatosDibujo::Fibonacci:
	case FDatosDibujo::Paralela:
		E(TEXT("RellenarColor"), Hex(D.RellenarColor));
		E(TEXT("Rellenar"), Verdad(D.Rellenar));
		break;
	case FDatosDibujo::Texto_:
		E(TEXT("RellenarColor"), Hex(D.RellenarColor));
		E(TEXT("Rellenar"), Verdad(D.Rellenar));
		E(TEXT("CuadroPintar"), Verdad(D.CuadroPintar));
		E(TEXT("ColorLine"), Hex(D.ColorLine));
		break;
	default: break;
	}
	E(TEXT("TextoSize"), EnteroATexto(D.TextoSize));
	E(TEXT("TextoRellenoColor"), Hex(D.TextoRellenoColor));
	E(TEXT("TextoRelleno"), Verdad(D.TextoRelleno));
	E(TEXT("TextoColor"), Hex(D.TextoColor));
	// Written under two names; the reader uses "TextoRectangle", and that only when there is no
	// literal element.
	const FString ConSaltos = ConSaltosEscritos(D.Texto);
	E(TEXT("Texto"), ConSaltos);
	E(TEXT("TextoRectangle"), ConSaltos);
	if (TieneGuionSalto(D.Texto))
	{
		// Assembled by hand because EscribirXml would pass the text through Escapa a second time
		// and turn the ampersand of each reference into an entity, so the reader would show the
		// reference instead of the character.
		T += TEXT("<") + FString(EtiquetaLiteral) + TEXT(">") + EscapaLiteral(D.Texto) + TEXT("</") + FString(EtiquetaLiteral) + TEXT(">");
	}
	return T;
}

// Returns the document for any Tipo. With 0 or 1 it also captures the image and sends the document
// through EnviarCompartir, and with 1 it adds an entry to the game instance's list of
// configurations.
FString UUserWidGrafico::GuardarXml(FString Nombre, int32 Publico, int32 Tipo)
{
	Llamadas.Add(FString::Printf(TEXT("GuardarXml %d %d"), Publico, Tipo));
	if (!Cerrado)
	{
		CerrarMenuDibujo(0);
	}
	// A document not applied yet is still the pane's set-up.
	if (!ConfiguracionPendiente.IsEmpty())
	{
		return ConfiguracionPendiente;
	}
	const UGraficoCanvas* Canvas = GrafCanvas.Get();
	if (!Canvas || !Canvas->Motor.Datos)
	{
		// CargarXml leaves a document here when it arrives before the canvas or the series.
		// Handing it back unchanged means a save at that moment does not lose it.
		return DocumentoPendiente;
	}
	const FGraficoMotorCanvas& M = Canvas->Motor;
	const FDatosGrafico& D = *M.Datos;
	FString T = TEXT("<Ventana>");
	const auto E = [&T](const TCHAR* Etiqueta, const FString& Valor) { T += EscribirXml(Etiqueta, Valor); };
	E(TEXT("Nombre"), D.NombreLargo);
	if (Tipo == 0 || Tipo == 1)
	{
		CapturarImagen();
	}
	E(TEXT("Height"), EnteroATexto(AltoPanel));
	E(TEXT("Width"), EnteroATexto(AnchoPanel));
	E(TEXT("LocationX"), TEXT("10"));
	E(TEXT("LocationY"), TEXT("10"));
	E(TEXT("VeoCotizacion"), Agrupado(M.VeoCotizacion));
	E(TEXT("FormatoLarge"), Agrupado(M.FormatoLarge));
	E(TEXT("FormatoDark"), Agrupado(M.FormatoDark));
	E(TEXT("ColorFondo"), Hex(M.ColorFondo));
	E(TEXT("ColorFondoGra"), Hex(M.ColorFondoGra));
	E(TEXT("ColorFondo2"), Hex(M.ColorFondo2));
	E(TEXT("ColorLinea"), Hex(M.ColorLinea));
	E(TEXT("ColorTexto"), Hex(M.ColorTexto));
	E(TEXT("ColorRojo"), Hex(M.ColorRojo));
	E(TEXT("ColorVerde"), Hex(M.ColorVerde));
	E(TEXT("ColorBlue"), Hex(M.ColorBlue));
	E(TEXT("Area"), TEXT("0"));
	E(TEXT("VerPivotsPoint"), Agrupado(M.VerPivotsPoint));
	// "Logaritmico" and "Escala" both carry M.Escala. CargarXml reads "Escala" later, so that one
	// decides whenever it is between 0 and 2.
	E(TEXT("Logaritmico"), Agrupado(M.Escala));
	E(TEXT("MostrarAlarmas"), Agrupado(M.MostrarAlarmas));
	E(TEXT("MostrarCarteras"), Agrupado(M.MostrarCarteras));
	E(TEXT("MostrarPosiciones"), Agrupado(M.MostrarPosiciones));
	E(TEXT("MostrarPrimer"), Agrupado(M.MostrarPrimer));
	E(TEXT("MostrarSoportes"), Agrupado(M.MostrarSoportes));
	E(TEXT("MostrarUltimo"), Agrupado(M.MostrarUltimo));
	E(TEXT("AjustoDividendos"), Marca(M.AjustoDividendos != 0));
	E(TEXT("CheckTiempo"), Marca(M.CheckTiempo != 0));
	E(TEXT("TipoGrafico"), Agrupado(M.TipoGrafico));
	E(TEXT("Escala"), Agrupado(M.Escala));
	E(TEXT("ValInfo"), TEXT("True"));
	E(TEXT("ValInfoMenu"), TEXT("True"));
	E(TEXT("Rango"), Agrupado(D.Historico));
	E(TEXT("HastaInFe"), FechaATexto(D.FechaFin));
	E(TEXT("DesdeInFe"), FechaATexto(D.FechaInicio));
	// One element serves both modes: the period when Historico is set, the intraday interval
	// otherwise. It has no meaning without "Rango", which the reader therefore applies first.
	E(TEXT("IntervaloIntradia"), Agrupado(D.Historico != 0 ? D.Periodo : D.Intervalo));
	// Opened and closed by hand so that the two codes nest inside it; CargarXml looks for them
	// under this element and not at the top level.
	T += TEXT("<Valores>");
	E(TEXT("Codigo"), M.ISIN);
	E(TEXT("Plaza"), M.Plaza);
	T += TEXT("</Valores>");
	// Price-canvas indicators first, then those with a pane of their own, each in array order. The
	// reader builds them in the order of the text, so this order is what restores theirs.
	for (const FGraficoIndicador* I : M.Indicadores)
	{
		if (I)
		{
			T += TEXT("<Indicadores>") + EscribirIndicadorXml(*I) + TEXT("</Indicadores>");
		}
	}
	for (const UGraficoCanvas* Panel : CanvasArray)
	{
		// An own pane is stored through its first indicator. A null pane or one without indicators
		// is skipped, together with its drawings, as there would be no element to hold them.
		const FGraficoIndicador* I = Panel && !Panel->Motor.Indicadores.IsEmpty() ? Panel->Motor.Indicadores[0] : nullptr;
		if (!I)
		{
			continue;
		}
		T += TEXT("<Indicadores>");
		E(TEXT("TamaYIndi"), EnteroATexto(Panel->TamanoY));
		T += EscribirIndicadorXml(*I);
		// Drawings nested in the indicator's element return to that indicator's pane. Those of the
		// price canvas go directly under the root further down.
		for (const FDatosDibujo* Dibujo : Panel->Motor.Dibujos)
		{
			T += TEXT("<Dibujo>") + EscribirDibujoXml(*Dibujo) + TEXT("</Dibujo>");
		}
		T += TEXT("</Indicadores>");
	}
	for (const FDatosDibujo* Dibujo : M.Dibujos)
	{
		T += TEXT("<Dibujo>") + EscribirDibujoXml(*Dibujo) + TEXT("</Dibujo>");
	}
	T += TEXT("</Ventana>");
	if (Tipo == 0 || Tipo == 1)
	{
		EnviarCompartir(T, Nombre, Publico, Tipo);
	}
	if (Tipo == 1)
	{
		// The server's reply gives the entry its id.
		if (UZendavoGameInstance* J = Juego())
		{
			TUniquePtr<FDatosCartera> Entrada = MakeUnique<FDatosCartera>();
			Entrada->IdCartera = 0;
			Entrada->Nombre = Nombre;
			// The list takes over ownership of the entry; Entrada is empty after the move.
			J->Configuraciones.Add(std::move(Entrada));
		}
	}
	return T;
}

// ---------------------------------------------------------------------------------------------
// Reading

FDatosDibujo* UUserWidGrafico::LeeDibujo(const FXmlNode* Nodo) const
{
	// Allocated here and owned by whoever receives it; LeerDibujoXml hands it to the engine's
	// list. Nodo must not be null, as the search for the literal text uses it without a check.
	FDatosDibujo* D = new FDatosDibujo();
	D->Tipo = TipoDibujo(LeerXml(Nodo, TEXT("TipoLinea")));
	// A class name here overrides the kind from the code. EscribirDibujoXml writes a number in
	// this element, so its own documents never enter these branches.
	const FString Clase = Texto(Nodo, TEXT("Tipo"));
	if (Clase == TEXT("Zendavo.DrawRectangle"))
	{
		D->Tipo = FDatosDibujo::Rectangulo;
	}
	else if (Clase == TEXT("Zendavo.DrawElipse"))
	{
		D->Tipo = 2;
	}
	const UZendavoGameInstance* J = Juego();
	D->Tactil = J && J->Mobile;
	D->EscalaTexto = Escala();
	if (D->Tipo == FDatosDibujo::Paralela)
	{
		// Scaled like the text, so EscalaTexto must be set before: at a scale of 1.5 the offset is
		// -120.
		D->DesplazaPara = -80.0f * D->EscalaTexto;
		D->startPuntoPara = LeerDecimalXml(Nodo, TEXT("startPuntoPara"));
	}
	D->Nombre = Texto(Nodo, TEXT("Nombre"));
	D->entryStartFecha = LeerFechaXml(Nodo, TEXT("entryStartFecha"));
	D->entryStartY = LeerDecimalXml(Nodo, TEXT("entryStartY"));
	D->endPointFecha = LeerFechaXml(Nodo, TEXT("endPointFecha"));
	D->endPointY = LeerDecimalXml(Nodo, TEXT("endPointY"));
	D->Color = LeerColorXml(Nodo, TEXT("Color"));
	// Without its own element the line takes the main colour; LeerColorXml alone would make it
	// black.
	D->ColorLine = Texto(Nodo, TEXT("ColorLine")).IsEmpty() ? D->Color : LeerColorXml(Nodo, TEXT("ColorLine"));
	// Thickness and dash a user can pick; anything else is the new object's.
	const FDatosDibujo Nuevo;
	// A missing element gives -1, which the range test below turns into the new object's width;
	// the dash works the same way.
	D->PenWidth = LeerXml(Nodo, TEXT("PenWidth"));
	if (D->PenWidth < 1 || D->PenWidth > 4)
	{
		D->PenWidth = Nuevo.PenWidth;
	}
	D->PenEstilo = LeerXml(Nodo, TEXT("PenEstilo"));
	if (D->PenEstilo < 0 || D->PenEstilo > 4)
	{
		D->PenEstilo = Nuevo.PenEstilo;
	}
	for (const auto& [Etiqueta, Campo] :
	    {std::pair{TEXT("ExtenderLinea1"), &D->ExtenderLinea1}, std::pair{TEXT("ExtenderLinea2"), &D->ExtenderLinea2}})
	{
		// Tested first because LeeMarca reads a missing element as checked, and the extension
		// would switch itself on. Skipping it keeps the new object's setting.
		if (!Texto(Nodo, Etiqueta).IsEmpty())
		{
			*Campo = LeeMarca(Nodo, Etiqueta);
		}
	}
	// The two readers set what a missing element means: not locked, but visible and, further down,
	// filled.
	D->Bloqueado = SoloTrue(Nodo, TEXT("Bloqueado")) ? 1 : 0;
	D->Visible = SalvoFalse(Nodo, TEXT("Visible"));
	D->RellenarColor = LeerColorXml(Nodo, TEXT("RellenarColor"));
	D->RellenarColor2 = D->RellenarColor;
	D->Rellenar = SalvoFalse(Nodo, TEXT("Rellenar"));
	if (D->Tipo == FDatosDibujo::Texto_)
	{
		D->CuadroPintar = SoloTrue(Nodo, TEXT("CuadroPintar"));
	}
	D->TextoSize = LeerXml(Nodo, TEXT("TextoSize"));
	// Sizes run from 8 to 18. A missing or unreadable one is -1 and becomes 12.
	if (D->TextoSize < 8 || D->TextoSize > 18)
	{
		D->TextoSize = 12;
	}
	D->TextoRellenoColor = LeerColorXml(Nodo, TEXT("TextoRellenoColor"));
	D->TextoRelleno = SoloTrue(Nodo, TEXT("TextoRelleno"));
	D->TextoColor = LeerColorXml(Nodo, TEXT("TextoColor"));
	// Searched as a node and not through Texto, so that a literal element that is present but
	// empty still wins over "TextoRectangle".
	const FXmlNode* Literal = Nodo->FindChildNode(EtiquetaLiteral);
	D->Texto = Literal ? Literal->GetContent() : ConSaltosLeidos(Texto(Nodo, TEXT("TextoRectangle")));
	if (D->Tipo == FDatosDibujo::Soporte)
	{
		// Overrides whatever the document said for this kind, so it has to come after the two
		// extension elements are read.
		D->ExtenderLinea1 = D->ExtenderLinea2 = true;
	}
	return D;
}

// Does nothing for a null node, a null canvas or a closed pane, and in those cases allocates
// nothing. Otherwise the canvas engine's list holds the new drawing from here on.
void UUserWidGrafico::LeerDibujoXml(const FXmlNode* Nodo, UGraficoCanvas* Destino)
{
	if (Nodo && Destino && !Cerrado)
	{
		Destino->Motor.Dibujos.Add(LeeDibujo(Nodo));
	}
}

// Reads everything into a local object, checks it and only then builds, so a refused indicator
// leaves the pane as it was. Returns true only if one was built. Dibujos is the caller's running
// count for the whole document. Lists, recalculation and repainting are left to the caller.
bool UUserWidGrafico::LeeIndicadorDocumento(const FXmlNode* Nodo, bool bColoresDefecto, int32& Dibujos)
{
	FGraficoIndicador S;
	S.Indicador = LeerXml(Nodo, TEXT("Indicador"));
	// The kind must be in the indicator table. GrafCanvas is tested here too, because the build
	// step below uses it without another check.
	if (!FTablaIndicadores::Busca(S.Indicador) || !GrafCanvas)
	{
		UE_LOG(LogTemp, Warning, TEXT("Chart document: an indicator of kind %d is not built"), S.Indicador);
		return false;
	}
	S.Nombre = Texto(Nodo, TEXT("Nombre"));
	FLineaIndicador* L = S.Lineas;
	const auto Decimal = [Nodo](const TCHAR* Etiqueta) { return LeerDecimalXml(Nodo, Etiqueta); };
	// Reads the element as a decimal first, so a thickness stored as "1.0" is accepted where
	// LeerXml would give -1, and a missing one counts as 0.
	const auto Truncado = [Nodo](const TCHAR* Etiqueta) { return FGraficoIndicador::Truncado(LeerDecimalXml(Nodo, Etiqueta)); };
	const auto Entero = [Nodo](const TCHAR* Etiqueta) { return LeerXml(Nodo, Etiqueta); };
	const auto Color = [Nodo](const TCHAR* Etiqueta) { return LeerColorXml(Nodo, Etiqueta); };
	// A further line: its parameter, colour, thickness and dash from those elements.
	const auto Linea = [&](int32 K, const TCHAR* Valor, const TCHAR* Col, const TCHAR* Grosor, const TCHAR* Estilo)
	{
		L[K].Valor = Decimal(Valor);
		L[K].Color = Color(Col);
		L[K].Grosor = Entero(Grosor);
		L[K].Estilo = Entero(Estilo);
	};
	// These five elements are common to all kinds; the switch then adds or replaces what a
	// particular kind needs.
	L[0].Valor = Decimal(TEXT("Valor1"));
	L[0].Color = Color(TEXT("Color"));
	L[0].Calculo = Truncado(TEXT("Calculo1"));
	L[0].Grosor = Truncado(TEXT("Grosor1"));
	L[0].Estilo = Truncado(TEXT("Estilo1"));
	// The reader's own choices per kind, kept as stored documents rely on them.
	switch (S.Indicador)
	{
	case ETipoIndicador::SAR: L[0].ValorSecundario = Decimal(TEXT("ValorSecundario")); break;
	case ETipoIndicador::MaxMin:
		L[1].Grosor = Entero(TEXT("Grosor2"));
		L[1].Estilo = Entero(TEXT("Estilo2"));
		break;
	case ETipoIndicador::BOLL:
		L[0].Rellenar = SoloTrue(Nodo, TEXT("Rellenar"));
		L[0].RellenarColor = Color(TEXT("RellenarColor"));
		Linea(1, TEXT("Valor2"), TEXT("Color1"), TEXT("Grosor2"), TEXT("Estilo2"));
		// Only a written "true" shows this line; a document without the element hides it.
		L[1].Visible = SoloTrue(Nodo, TEXT("Visible2"));
		Linea(2, TEXT("Valor3"), TEXT("Color2"), TEXT("Grosor3"), TEXT("Estilo3"));
		L[2].Visible = SoloTrue(Nodo, TEXT("Visible3"));
		// With default colours the third line copies the colour and thickness of the second, so
		// the two match whatever the document says.
		if (bColoresDefecto)
		{
			L[2].Color = L[1].Color;
			L[2].Grosor = L[1].Grosor;
		}
		break;
	case ETipoIndicador::MACD:
		Linea(1, TEXT("Valor2"), TEXT("Color2"), TEXT("Grosor2"), TEXT("Estilo2"));
		L[2].Valor = Decimal(TEXT("Valor3"));
		L[3].Valor = Decimal(TEXT("Valor4"));
		if (bColoresDefecto)
		{
			L[0].Color = Verde;
			L[1].Color = Rojo;
		}
		break;
	case ETipoIndicador::ICHIMOKU:
		L[0].Rellenar = SoloTrue(Nodo, TEXT("Rellenar"));
		L[1].Valor = Decimal(TEXT("ValorSecundario"));
		// A missing or unreadable element reads as 0, and 0 is replaced by 2 whatever its origin.
		if (L[1].Valor == 0.0f)
		{
			L[1].Valor = 2.0f;
		}
		L[1].Color = Color(TEXT("RellenarColor"));
		// The document has no separate thickness or dash for this line; it takes the same elements
		// as the first.
		L[1].Grosor = Truncado(TEXT("Grosor1"));
		L[1].Estilo = Truncado(TEXT("Estilo1"));
		Linea(2, TEXT("Valor2"), TEXT("Color1"), TEXT("Grosor2"), TEXT("Estilo2"));
		Linea(3, TEXT("Valor3"), TEXT("Color2"), TEXT("Grosor3"), TEXT("Estilo3"));
		Linea(4, TEXT("Valor4"), TEXT("Color3"), TEXT("Grosor4"), TEXT("Estilo4"));
		if (bColoresDefecto)
		{
			// One colour for each of the five lines, in index order.
			const uint32 Colores[] = {Verde, Rojo, Magenta, Verde, Rojo};
			for (int32 K = 0; K < 5; ++K)
			{
				L[K].Color = Colores[K];
			}
		}
		break;
	case ETipoIndicador::STO:
		// The same element fills two places: the first line's second parameter and the third
		// line's own. Both have to agree, so a change to one needs the other.
		L[0].ValorSecundario = Decimal(TEXT("Valor1Sec"));
		Linea(1, TEXT("Valor2"), TEXT("Color1"), TEXT("Grosor2"), TEXT("Estilo2"));
		L[2].Valor = Decimal(TEXT("Valor1Sec"));
		if (bColoresDefecto)
		{
			L[0].Color = Verde;
			L[1].Color = L[2].Color = Rojo;
		}
		break;
	case ETipoIndicador::ADX:
		Linea(1, TEXT("Valor2"), TEXT("Color2"), TEXT("Grosor2"), TEXT("Estilo2"));
		L[2].Color = Color(TEXT("Color3"));
		L[2].Grosor = Entero(TEXT("Grosor3"));
		L[2].Estilo = Entero(TEXT("Estilo3"));
		if (bColoresDefecto)
		{
			L[0].Color = Negro;
			L[1].Color = Verde;
			L[2].Color = Rojo;
		}
		break;
	case ETipoIndicador::TRIX:
	case ETipoIndicador::AROON:
	case ETipoIndicador::ElderRay:
	case ETipoIndicador::IVN:
	case ETipoIndicador::IVP:
		Linea(1, TEXT("Valor2"), TEXT("Color1"), TEXT("Grosor2"), TEXT("Estilo2"));
		if (bColoresDefecto)
		{
			// TRIX gets green and red. The other kinds of this group get a black first line and
			// keep the document's colour for the second.
			L[0].Color = S.Indicador == ETipoIndicador::TRIX ? Verde : Negro;
			if (S.Indicador == ETipoIndicador::TRIX)
			{
				L[1].Color = Rojo;
			}
		}
		break;
	default: break;
	}
	// Has to run before anything is built. A parameter out of range drops the indicator, while a
	// thickness or dash out of range is merely put back to its default below.
	if (!ParametrosValidos(S))
	{
		UE_LOG(LogTemp, Warning, TEXT("Chart document: an indicator of kind %d has a parameter out of range"), S.Indicador);
		return false;
	}
	for (FLineaIndicador& Linea_ : S.Lineas)
	{
		Acota(Linea_);
	}
	UGraficoCanvas* Destino = nullptr;
	if (EnPanelPropio(S.Indicador))
	{
		Destino = CrearPanelIndicador(S);
	}
	else if (FGraficoIndicador* Nuevo = GrafCanvas->Motor.CreaIndicador(S))
	{
		Nuevo->Nuevo = 0;
		// The indicator works on the same series as the price canvas it is drawn on.
		Nuevo->Datos = GrafCanvas->Motor.Datos;
		Destino = GrafCanvas.Get();
	}
	// Also covers a builder that returned nothing; the indicator then does not count and its
	// drawings are not read.
	if (!Destino)
	{
		return false;
	}
	// The drawings of its pane follow the indicator's own elements.
	for (const FXmlNode* Hijo = Nodo->FindChildNode(TEXT("Dibujo")); Hijo; Hijo = Hijo->GetNextNode())
	{
		// The limit holds for the whole document and not per indicator, since the count is shared
		// through the reference.
		if (Hijo->GetTag() == TEXT("Dibujo") && Dibujos < MaximoDibujosDocumento)
		{
			++Dibujos;
			LeerDibujoXml(Hijo, Destino);
		}
	}
	return true;
}

// Adds one indicator to a pane that keeps the rest of its set-up. If it cannot be built, the list,
// the values and the menu are left alone.
void UUserWidGrafico::LeerIndicadorXml(const FXmlNode* Nodo, bool bColoresDefecto)
{
	int32 Dibujos = 0;
	if (!Nodo || Cerrado || !LeeIndicadorDocumento(Nodo, bColoresDefecto, Dibujos))
	{
		return;
	}
	RehacerListaIndicadores();
	// Runs before the repaint so that the new indicator has its values when it is drawn.
	RecalcularIndicadores();
	Repintar();
	CerrarMenuIndi();
}

// Applies the quote row, theme and text size. With bVentana the theme also becomes that of the
// pane and its parent window; without it only this canvas changes. The caller must have made sure
// that GrafCanvas exists.
void UUserWidGrafico::AplicaFormatosDocumento(const FXmlNode* Raiz, bool bVentana)
{
	const int32 Veo = LeerXml(Raiz, TEXT("VeoCotizacion"));
	if (Veo == 0 || Veo == 1)
	{
		PonVeoCotizacion(Veo);
	}
	FGraficoMotorCanvas& M = GrafCanvas->Motor;
	const int32 Oscuro = LeerXml(Raiz, TEXT("FormatoDark"));
	// Accepts 0 and 1 only. The value 100, which CargarXml takes as the mark of a document with
	// its own colours, therefore leaves the theme alone.
	if (Oscuro == 0 || Oscuro == 1)
	{
		M.FormatoDark = Oscuro;
		if (Oscuro == 1)
		{
			PonerDark();
		}
		else
		{
			PonerLight();
		}
		if (bVentana)
		{
			FormatoOscuro = Oscuro;
			if (VentanaPadre)
			{
				VentanaPadre->FormatoDark = Oscuro;
				VentanaPadre->PonerDarkTodo();
			}
		}
	}
	const int32 Grande = LeerXml(Raiz, TEXT("FormatoLarge"));
	if (Grande == 0 || Grande == 1)
	{
		M.FormatoLarge = Grande;
		FormatoGrande = Grande;
		PonerTamanoTexto();
	}
	if (FilaCotizacion)
	{
		// Uses the theme now in force, even when the document gave none, so it has to follow the
		// theme step above.
		FilaCotizacion->AplicaTema(M.FormatoDark);
	}
}

// Modo 0 takes the document's own dates and value. Any other Modo keeps the pane's value, moves
// the date range up to now through DesplazaRango and applies theme and text size to the window.
// The steps depend on their order: settings first, then indicators and drawings, the series
// request last.
void UUserWidGrafico::CargarXml(const FString& Documento, int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("CargarXml %d"), Modo));
	if (Cerrado)
	{
		return;
	}
	// Parsed before anything else, so a text that is not valid XML is reported at once and never
	// kept as pending.
	const FXmlFile Archivo(Documento, EConstructMethod::ConstructFromBuffer);
	const FXmlNode* Raiz = Archivo.GetRootNode();
	if (!Raiz)
	{
		UE_LOG(LogTemp, Warning, TEXT("Chart document not applied: %s"), *Archivo.GetLastError());
		return;
	}
	// A pane not built yet applies it once it has its canvas and its value.
	if (!GrafCanvas)
	{
		DocumentoPendiente = Documento;
		return;
	}
	FGraficoMotorCanvas& M = GrafCanvas->Motor;
	const int32 F = LeerXml(Raiz, TEXT("FormatoDark"));
	const FXmlNode* Valores = Raiz->FindChildNode(TEXT("Valores"));
	// Both strings are filled even when the answer is false. The callers therefore pass locals and
	// copy them only on success, so an invalid code never replaces the pane's value.
	const auto CodigosValidos = [Valores](FString& ISIN, FString& Plaza)
	{
		ISIN = Texto(Valores, TEXT("Codigo"));
		Plaza = Texto(Valores, TEXT("Plaza"));
		return Valores && ShellUtil::EsCodigo(ISIN) && ShellUtil::EsCodigo(Plaza);
	};
	if (!M.Datos)
	{
		DocumentoPendiente = Documento;
		FString ISIN;
		FString Plaza;
		// The codes go in before the request is sent. If they are not valid, the request still
		// goes out with the value the pane already has.
		if (CodigosValidos(ISIN, Plaza))
		{
			M.ISIN = DatosValor.ISIN = ISIN;
			M.Plaza = DatosValor.Plaza = Plaza;
		}
		EnviarPeticion(PeticionValor);
		return;
	}
	FDatosGrafico& D = *M.Datos;
	// Theme, text size and the replaced indicators would each repaint every canvas: the pane is
	// painted once, when the series request that ends the read has recalculated it.
	const uint8 Suspendido = RepintadoSuspendido;
	RepintadoSuspendido = 1;
	bool bColoresDefecto = true;
	// A document marked 100 brings its own palette: the pane's colours come from it, and the
	// indicators keep theirs because bColoresDefecto goes off. The switches are read only in the
	// other branch, where the indicators take default colours.
	if (F == 100)
	{
		const auto Colorea = [Raiz](const TCHAR* Etiqueta, FColor& Campo) { Campo = FColor(LeerColorXml(Raiz, Etiqueta)); };
		Colorea(TEXT("ColorFondo"), M.ColorFondo);
		Colorea(TEXT("ColorFondoGra"), M.ColorFondoGra);
		Colorea(TEXT("ColorFondo2"), M.ColorFondo2);
		Colorea(TEXT("ColorLinea"), M.ColorLinea);
		Colorea(TEXT("TextoColor"), M.ColorTexto);
		Colorea(TEXT("ColorRojo"), M.ColorRojo);
		Colorea(TEXT("ColorVerde"), M.ColorVerde);
		Colorea(TEXT("ColorBlue"), M.ColorBlue);
		bColoresDefecto = false;
	}
	else
	{
		// Switches: only the values a pane writes; a missing or strange one leaves the setting.
		const auto Interruptor = [Raiz](const TCHAR* Etiqueta, int32& Campo, int32 Maximo)
		{
			// A missing or unreadable element is -1, so the first half of the test alone leaves
			// the setting as it was.
			const int32 V = LeerXml(Raiz, Etiqueta);
			if (V >= 0 && V <= Maximo)
			{
				Campo = V;
			}
		};
		Interruptor(TEXT("VerPivotsPoint"), M.VerPivotsPoint, 1);
		Interruptor(TEXT("Logaritmico"), M.Escala, 2);
		Interruptor(TEXT("MostrarAlarmas"), M.MostrarAlarmas, 1);
		Interruptor(TEXT("MostrarCarteras"), M.MostrarCarteras, 1);
		Interruptor(TEXT("MostrarPosiciones"), M.MostrarPosiciones, 1);
		Interruptor(TEXT("MostrarPrimer"), M.MostrarPrimer, 1);
		Interruptor(TEXT("MostrarSoportes"), M.MostrarSoportes, 1);
		Interruptor(TEXT("MostrarUltimo"), M.MostrarUltimo, 1);
	}
	// A document without these elements switches both on, as LeeMarca takes a missing text for
	// checked.
	M.AjustoDividendos = LeeMarca(Raiz, TEXT("AjustoDividendos")) ? 1 : 0;
	M.CheckTiempo = LeeMarca(Raiz, TEXT("CheckTiempo")) ? 1 : 0;
	if (const int32 Tipo = LeerXml(Raiz, TEXT("TipoGrafico")); Tipo >= 0 && Tipo <= 5)
	{
		M.TipoGrafico = Tipo;
	}
	if (const int32 Escala_ = LeerXml(Raiz, TEXT("Escala")); Escala_ >= 0 && Escala_ <= 2)
	{
		M.Escala = Escala_;
	}
	if (const int32 Rango = LeerXml(Raiz, TEXT("Rango")); Rango == 0 || Rango == 1)
	{
		D.Historico = Rango;
	}
	// Judged by the Historico just set above. With history on, 2 becomes the period; with it off,
	// 15 becomes the interval; 15 with history on fits neither range and leaves both settings
	// alone.
	const int32 Intervalo = LeerXml(Raiz, TEXT("IntervaloIntradia"));
	if (D.Historico != 0 && Intervalo >= 1 && Intervalo <= 3)
	{
		D.Periodo = Intervalo;
	}
	else if (D.Historico == 0 && Intervalo >= 1 && Intervalo <= 1440)
	{
		D.Intervalo = Intervalo;
	}
	if (ModoMalla)
	{
		AplicaFormatosDocumento(Raiz, false);
	}
	int32 DiasIntradia = 1;
	if (Modo == 0)
	{
		// A range the document does not give stays the pane's, rather than starting in year 1.
		for (const auto& [Etiqueta, Campo] : {std::pair{TEXT("HastaInFe"), &D.FechaFin}, std::pair{TEXT("DesdeInFe"), &D.FechaInicio}})
		{
			if (!Texto(Raiz, Etiqueta).IsEmpty())
			{
				*Campo = LeerFechaXml(Raiz, Etiqueta);
			}
		}
		FString ISIN;
		FString Plaza;
		if (CodigosValidos(ISIN, Plaza))
		{
			M.ISIN = ISIN;
			M.Plaza = Plaza;
		}
	}
	else
	{
		// Needs Historico and Intervalo as the document left them, so it cannot move above those
		// reads. It returns the number of days the intraday request below asks for.
		DiasIntradia = DesplazaRango(LeerFechaXml(Raiz, TEXT("DesdeInFe")), LeerFechaXml(Raiz, TEXT("HastaInFe")));
		AplicaFormatosDocumento(Raiz, true);
	}
	// The document replaces every drawing and indicator.
	CerrarMenuDibujo(0);
	GrafCanvas->LimpiaDibujos();
	LimpiarIndicadores();
	int32 Indicadores = 0;
	int32 Dibujos = 0;
	for (const FXmlNode* Hijo : Raiz->GetChildrenNodes())
	{
		if (Hijo->GetTag() == TEXT("Indicadores") && Indicadores < MaximoIndicadoresDocumento)
		{
			// Only indicators that were built count toward the limit; a refused one leaves room
			// for the next.
			Indicadores += LeeIndicadorDocumento(Hijo, bColoresDefecto, Dibujos) ? 1 : 0;
		}
	}
	// A second pass, after all the indicators. The count goes on from the drawings read for their
	// panes, so those are first in line when the limit is near.
	for (const FXmlNode* Hijo : Raiz->GetChildrenNodes())
	{
		if (Hijo->GetTag() == TEXT("Dibujo") && Dibujos < MaximoDibujosDocumento)
		{
			++Dibujos;
			LeerDibujoXml(Hijo, GrafCanvas);
		}
	}
	// Every way of asking for the series recalculates the indicators once they are all read, which
	// ends as a recalculation after each one would.
	CerrarMenuIndi();
	RehacerListaIndicadores();
	// Put back before the request, so that a repaint it triggers can take place and show in the
	// counter compared below.
	RepintadoSuspendido = Suspendido;
	const int32 Antes = Repintados;
	if (D.Historico == 1)
	{
		PedirHistorico(100);
	}
	else
	{
		// Modo 1 asks for the days DesplazaRango chose.
		PedirIntradia(Modo == 1 ? DiasIntradia : 100);
	}
	PonerIconoTipo();
	PonerTextoTiempo();
	// A request still out repaints with its reply; the technical summary paints itself.
	if (Repintados == Antes && !ModoTecnico)
	{
		Repintar();
	}
}

// Moves the length of a stored range to the present and writes the new dates into the series
// settings. Returns the days to ask for: 1 for history, otherwise 1, 5, 15, 30 or 60. GrafCanvas
// and its Datos must exist.
int32 UUserWidGrafico::DesplazaRango(const FDateTime& Desde, const FDateTime& Hasta)
{
	FDatosGrafico& D = *GrafCanvas->Motor.Datos;
	const FDateTime Ahora = FDateTime::Now();
	// Counted from the document's dates, which are the parameters; the range in D is overwritten
	// further down.
	const int32 Habiles = D.DiasHabiles(Desde, Hasta);
	DiasPendientes = 1;
	IntervaloPendiente = D.Intervalo;
	if (D.Historico != 0)
	{
		// A century at most: a range beyond it is no chart anyone drew.
		const int32 Dias = FMath::Clamp((Hasta - Desde).GetDays(), 0, 36525);
		// The room after the present grows with the range: 90 days give a margin of 4, so the
		// chart runs from 90 days ago to 4 days ahead.
		const int32 Margen = Dias <= 30 ? 1 : Dias <= 60 ? 2 : Dias <= 120 ? 4 : Dias <= 220 ? 8 : 10;
		D.FechaFin = Ahora + FTimespan::FromDays(Margen);
		D.FechaInicio = Ahora - FTimespan::FromDays(Dias);
		return 1;
	}
	// Rounds up to the next supported span: a count of 10 gives 15, and 30 or more gives 60.
	const int32 K = Habiles < 3 ? 1 : Habiles < 5 ? 5 : Habiles < 15 ? 15 : Habiles < 30 ? 30 : 60;
	DiasPendientes = K;
	D.RangoIntradia = K;
	D.PonHorarioSesion();
	D.Historico = 0;
	// The range ends at the last bar on hand, or at the present time if there is none.
	const FDateTime Fin = D.Intradia.IsEmpty() ? Ahora : D.Intradia.Last().Fecha;
	// The day before the end, at the session's closing time. With an end on Tuesday at 10:30 and a
	// close at 17:35 this is Monday at 17:35.
	const FDateTime Vispera = (Fin - FTimespan::FromDays(1)).GetDate() + FTimespan(D.CierreSesion.GetHour(), D.CierreSesion.GetMinute(), 0);
	// By the days shown: minutes past the end, days and minutes before the eve's close.
	struct FMargenes
	{
		int32 Dias;
		int32 MinutosFin;
		int32 DiasInicio;
		int32 MinutosInicio;
	};
	// The first column holds every value K can take, so one row always matches; a new span needs a
	// row too or the dates stay unset. For K = 5 the range ends 30 minutes after the last bar and
	// starts 5 days and 30 minutes before the eve's close.
	static constexpr FMargenes Tabla[] = {{1, 6, 0, 5}, {5, 30, 5, 30}, {15, 60, 15, 30}, {30, 120, 30, 30}, {60, 240, 60, 60}};
	for (const FMargenes& T : Tabla)
	{
		if (T.Dias == K)
		{
			D.FechaFin = Fin + FTimespan::FromMinutes(T.MinutosFin);
			D.FechaInicio = Vispera - FTimespan::FromDays(T.DiasInicio) - FTimespan::FromMinutes(T.MinutosInicio);
		}
	}
	return K;
}

// clang-format off
const TCHAR* const UUserWidGrafico::DocumentoTecnico = TEXT("<Ventana>")
    // Over the price chart.
    TEXT("<Indicadores><Indicador>0</Indicador><Nombre>SMA (100)</Nombre><Color>90D0FBFF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>0</Estilo1><Valor1>100</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>2</Indicador><Nombre>BOLL (20)</Nombre><Color>DCDCDCFF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>0</Estilo1><Valor1>20</Valor1><Color1>DCDCDCFF</Color1><Color2>DCDCDCFF</Color2><Valor2>2</Valor2><Valor3>-2</Valor3><Rellenar>True</Rellenar><RellenarColor>78C8FAFF</RellenarColor><Grosor2>1</Grosor2><Estilo2>0</Estilo2><Grosor3>1</Grosor3><Estilo3>0</Estilo3><Visible2>False</Visible2><Visible3>False</Visible3></Indicadores>")
    TEXT("<Indicadores><Indicador>0</Indicador><Nombre>SMA (200)</Nombre><Color>808080FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>0</Estilo1><Valor1>200</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>1</Indicador><Nombre>EMA (200)</Nombre><Color>808080FF</Color><Calculo1>0</Calculo1><Grosor1>2</Grosor1><Estilo1>2</Estilo1><Valor1>200</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>15</Indicador><Nombre>SAR (0.02)</Nombre><Color>000000FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>1</Estilo1><Valor1>0.0200</Valor1><ValorSecundario>0.2000</ValorSecundario></Indicadores>")
    TEXT("<Indicadores><Indicador>0</Indicador><Nombre>SMA (5)</Nombre><Color>FF0000FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>0</Estilo1><Valor1>5</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>0</Indicador><Nombre>SMA (10)</Nombre><Color>0000FFFF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>0</Estilo1><Valor1>10</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>0</Indicador><Nombre>SMA (20)</Nombre><Color>8A2BE2FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>0</Estilo1><Valor1>20</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>0</Indicador><Nombre>SMA (50)</Nombre><Color>008000FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>0</Estilo1><Valor1>50</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>0</Indicador><Nombre>SMA (100)</Nombre><Color>000000FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>0</Estilo1><Valor1>100</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>1</Indicador><Nombre>EMA (5)</Nombre><Color>FF0000FF</Color><Calculo1>0</Calculo1><Grosor1>2</Grosor1><Estilo1>2</Estilo1><Valor1>5</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>1</Indicador><Nombre>EMA (10)</Nombre><Color>0000FFFF</Color><Calculo1>0</Calculo1><Grosor1>2</Grosor1><Estilo1>2</Estilo1><Valor1>10</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>1</Indicador><Nombre>EMA (20)</Nombre><Color>8A2BE2FF</Color><Calculo1>0</Calculo1><Grosor1>2</Grosor1><Estilo1>2</Estilo1><Valor1>20</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>1</Indicador><Nombre>EMA (50)</Nombre><Color>008000FF</Color><Calculo1>0</Calculo1><Grosor1>2</Grosor1><Estilo1>2</Estilo1><Valor1>50</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>1</Indicador><Nombre>EMA (100)</Nombre><Color>00BFFFFF</Color><Calculo1>0</Calculo1><Grosor1>2</Grosor1><Estilo1>2</Estilo1><Valor1>100</Valor1></Indicadores>")
    // In panes of their own.
    TEXT("<Indicadores><Indicador>4</Indicador><Nombre>RSI (14)</Nombre><Color>000000FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>1</Estilo1><Valor1>14</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>7</Indicador><Nombre>MACD (12,26,9)</Nombre><Color>008800FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>1</Estilo1><Valor1>12</Valor1><Color1>000000FF</Color1><Color2>000000FF</Color2><Valor2>26</Valor2><Valor3>9</Valor3><Valor4>20</Valor4><Grosor2>1</Grosor2><Estilo2>1</Estilo2><Visible2>True</Visible2><Visible3>True</Visible3></Indicadores>")
    TEXT("<Indicadores><Indicador>6</Indicador><Nombre>STO (14,3,5)</Nombre><Color>008800FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>1</Estilo1><Valor1>14</Valor1><Color1>FF0000FF</Color1><Valor2>5</Valor2><Valor1Sec>3</Valor1Sec><Grosor2>1</Grosor2><Estilo2>1</Estilo2></Indicadores>")
    TEXT("<Indicadores><Indicador>5</Indicador><Nombre>MOM (10)</Nombre><Color>000000FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>1</Estilo1><Valor1>10</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>10</Indicador><Nombre>Willians %R (14)</Nombre><Color>000000FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>1</Estilo1><Valor1>14</Valor1></Indicadores>")
    TEXT("<Indicadores><Indicador>17</Indicador><Nombre>AO</Nombre><Color>000000FF</Color><Calculo1>0</Calculo1><Grosor1>1</Grosor1><Estilo1>1</Estilo1><Valor1>20</Valor1></Indicadores>")
    TEXT("</Ventana>");
// clang-format on

void UUserWidGrafico::AplicaDocumentoTecnico()
{
	const FXmlFile Archivo(DocumentoTecnico, EConstructMethod::ConstructFromBuffer);
	const FXmlNode* Raiz = Archivo.GetRootNode();
	if (!Raiz || !GrafCanvas)
	{
		return;
	}
	// Replaces the indicators only; drawings already on the canvas remain.
	LimpiarIndicadores();
	int32 Dibujos = 0;
	for (const FXmlNode* Hijo : Raiz->GetChildrenNodes())
	{
		if (Hijo->GetTag() == TEXT("Indicadores"))
		{
			// Passing false keeps the colours written in the document. A refused indicator is
			// simply left out and the rest still load.
			LeeIndicadorDocumento(Hijo, false, Dibujos);
		}
	}
	PonVeoCotizacion(0);
	MostrarIndicadores(false);
}
