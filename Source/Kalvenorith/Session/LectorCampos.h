#pragma once

#include "Core/CoreMinimal.h"

#include <string_view>

// Reads the fields of a data-server reply: each field is ended by "[" and the next one starts
// right after it. Numbers are written the Spanish way, "." between thousands and "," before the
// decimals. A field whose "[" is missing reads empty, and so does every field after it: no read
// goes past the end of the text, however the reply was cut.
//
// The reader looks into the text it was given, which must outlive it unchanged.
class FLectorCampos
{
public:
	// Fields that follow the "[" at index Corchete; INDEX_NONE starts at the first character.
	explicit FLectorCampos(const FString& Texto, int32 Corchete = INDEX_NONE);
	// The first field runs from Inicio to the first "[" after Corchete.
	FLectorCampos(const FString& Texto, int32 Inicio, int32 Corchete);

	// The leading status or count of a reply: the text before the first "[" found from the second
	// character on. Reading goes on after it.
	std::u16string_view Cabecera();

	std::u16string_view Siguiente();
	FString LeeTexto() { return FString(Siguiente()); }
	void Salta(int32 Campos = 1);
	// The next field as a number; the target keeps its value when the field is not one.
	bool LeeDecimal(float& Valor);
	bool LeeDecimal(double& Valor);
	bool LeeEntero(int32& Valor);
	bool LeeEntero(int64& Valor);

	// Index of the "[" that closed the last field; the text's length once one was missing.
	int32 Posicion() const { return Cursor; }
	// A "[" was missing: every later field reads empty.
	bool Agotado() const { return bAgotado; }
	// Characters from the current position to the end of the text.
	int32 Restantes() const { return Longitud - Cursor; }
	// The character right after the current position, 0 at the end.
	TCHAR CaracterSiguiente() const { return Cursor + 1 >= 0 && Cursor + 1 < Longitud ? Datos[Cursor + 1] : TCHAR(0); }

	// A decimal-comma number: "." dropped, "," read as the decimal point, blanks ignored anywhere;
	// an optional sign, then digits with at most one decimal point. False for anything else.
	static bool TextoADecimal(std::u16string_view Texto, double& Valor);
	// The same rules for a whole number: a "," makes the text no whole number.
	static bool TextoAEntero(std::u16string_view Texto, int64& Valor);
	// TextoADecimal as a float; a text that is no number, or one too large for a float, reads 1.
	static float TextoAFloat(std::u16string_view Texto);
	// "d/m/yyyy", parts of any width, at Hora o'clock: the day is the text before the first "/",
	// the month and the year the texts before and after the next one. A part that starts with
	// "0" loses every "0" (05 is 5); a part that is then no whole number keeps its default (day
	// 1, month 1, year 2000), and so do month and year without a second "/". A text that names
	// no calendar date gives 1 January 2000.
	static FDateTime TextoAFecha(std::u16string_view Texto, int32 Hora);

private:
	// Scans the next field, handing each character to the number being read.
	template <typename FCifras>
	bool Recorre(FCifras& Cifras, std::u16string_view& Campo);

	const TCHAR* Datos;
	int32 Longitud;
	int32 Cursor;
	// Start of the first field when the caller gave one apart from its "[".
	int32 InicioPendiente = INDEX_NONE;
	bool bAgotado = false;
};
