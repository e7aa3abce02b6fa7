// The photo window taking a 1920x1080 screenshot (JPEG encode, the raw pixels back, the preview
// texture), against the floor of the JPEG library's own encode of the same pixels at the same quality.
#include "Social/UserWidFoto.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace
{
	constexpr int32 Ancho = 1920;
	constexpr int32 Alto = 1080;

	// A screen-like picture: flat panels, gradients and some noise.
	const TArray<FColor>& Pantalla()
	{
		// Built on the first call and kept, so both benchmarks read the same pixels whichever runs
		// first, and the build falls outside their timed loops.
		static const TArray<FColor> Pixeles = []
		{
			TArray<FColor> P;
			P.SetNum(Ancho * Alto);
			// The fixed seed and the wrap of unsigned arithmetic give the same picture on each
			// run, so timings and byte counts can be compared.
			uint32 Semilla = 7;
			for (int32 Y = 0; Y < Alto; ++Y)
			{
				for (int32 X = 0; X < Ancho; ++X)
				{
					Semilla = Semilla * 1103515245u + 12345u;
					// Bits 16 to 19, not the lowest ones, whose pattern repeats quickly in this
					// kind of generator. The noise is 0 to 15, so blue runs from 120 to 135.
					const uint8 Ruido = uint8((Semilla >> 16) & 15);
					// Cells are 240 by 135 pixels, 8 across and 8 down. At X=500, Y=300 the sum is
					// 2 + 2 = 4 and 4 % 3 = 1, so the pixel is a gradient: red 66, green 70.
					P[Y * Ancho + X] = (X / 240 + Y / 135) % 3 == 0
					                       ? FColor(230, 233, 238, 255)
					                       : FColor(uint8(X * 255 / Ancho), uint8(Y * 255 / Alto), uint8(120 + Ruido), 255);
				}
			}
			return P;
		}();
		return Pixeles;
	}

	void VerImagen(benchmark::State& State)
	{
		UUserWidFoto* Foto = NewObject<UUserWidFoto>();
		const TArray<FColor>& P = Pantalla();
		for (auto _ : State)
		{
			Foto->VerImagen(Ancho, Alto, P);
			benchmark::DoNotOptimize(Foto->BytesImagen.Num());
		}
		State.counters["bytes"] = double(Foto->BytesImagen.Num());
	}
	BENCHMARK(VerImagen)->Unit(benchmark::kMillisecond);

	void SueloCodificaJpeg(benchmark::State& State)
	{
		const TArray<FColor>& P = Pantalla();
		std::vector<unsigned char> Fila(size_t(Ancho) * 3);
		unsigned long Tamano = 0;
		for (auto _ : State)
		{
			jpeg_compress_struct Info;
			jpeg_error_mgr Error;
			Info.err = jpeg_std_error(&Error);
			jpeg_create_compress(&Info);
			// A null buffer makes the library allocate one. It must be null again on each pass,
			// because the last buffer was freed.
			unsigned char* Salida = nullptr;
			Tamano = 0;
			jpeg_mem_dest(&Info, &Salida, &Tamano);
			Info.image_width = Ancho;
			Info.image_height = Alto;
			Info.input_components = 3;
			Info.in_color_space = JCS_RGB;
			jpeg_set_defaults(&Info);
			jpeg_set_quality(&Info, 85, TRUE);
			jpeg_start_compress(&Info, TRUE);
			// jpeg_write_scanlines advances next_scanline, here by one row a call.
			while (Info.next_scanline < Info.image_height)
			{
				const FColor* Origen = &P[int32(Info.next_scanline) * Ancho];
				for (int32 X = 0; X < Ancho; ++X)
				{
					Fila[size_t(X) * 3] = Origen[X].R;
					Fila[size_t(X) * 3 + 1] = Origen[X].G;
					Fila[size_t(X) * 3 + 2] = Origen[X].B;
				}
				JSAMPROW Puntero = Fila.data();
				jpeg_write_scanlines(&Info, &Puntero, 1);
			}
			jpeg_finish_compress(&Info);
			jpeg_destroy_compress(&Info);
			// jpeg_destroy_compress does not release the output buffer; that is the caller's job.
			std::free(Salida);
			benchmark::DoNotOptimize(Tamano);
		}
		State.counters["bytes"] = double(Tamano);
	}
	BENCHMARK(SueloCodificaJpeg)->Unit(benchmark::kMillisecond);
}
