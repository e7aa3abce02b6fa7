/*
 * Uploads pictures as request bodies and follows them to where they are served again. One upload
 * route stores a forum message with the photo attached, the other answers with a link to a page
 * that shows the picture. The JPEG inputs are drawn at run time with libjpeg, so a test can choose
 * exact sizes and damage a valid file in a known way. The last test calls the decoder and the
 * scaler directly to check their size limits.
 */
#include "TestSupport.h"

#include "DataServer/Pictures.h"

#include <cstdio>

#include <jpeglib.h>

namespace DataServerTest
{
	namespace
	{
		// A JPEG of that size drawn with the system library.
		std::string Jpeg(int width, int height)
		{
			jpeg_compress_struct info;
			jpeg_error_mgr err;
			// The error manager has to be in place before jpeg_create_compress, which may already
			// report errors through it.
			info.err = jpeg_std_error(&err);
			jpeg_create_compress(&info);
			// A null buffer with size zero makes jpeg_mem_dest allocate and grow the memory
			// itself; the caller then has to free it.
			unsigned char* out = nullptr;
			unsigned long size = 0;
			jpeg_mem_dest(&info, &out, &size);
			info.image_width = static_cast<JDIMENSION>(width);
			info.image_height = static_cast<JDIMENSION>(height);
			info.input_components = 3;
			info.in_color_space = JCS_RGB;
			// The defaults depend on the input colour space, so that must be set first.
			jpeg_set_defaults(&info);
			jpeg_start_compress(&info, TRUE);
			std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
			// jpeg_write_scanlines advances next_scanline, which is what ends this loop.
			while (info.next_scanline < info.image_height)
			{
				for (int x = 0; x < width; ++x)
				{
					// Red follows the column and green the row, both wrapping at 256: column 300
					// gives 44.
					row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(x);
					row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(info.next_scanline);
					row[static_cast<size_t>(x) * 3 + 2] = 90;
				}
				JSAMPROW p = row.data();
				jpeg_write_scanlines(&info, &p, 1);
			}
			jpeg_finish_compress(&info);
			// Pointer and size are final only after jpeg_finish_compress, and the bytes are copied
			// here before the buffer is released.
			std::string bytes(reinterpret_cast<const char*>(out), size);
			jpeg_destroy_compress(&info);
			// jpeg_destroy_compress does not release the output buffer, so it is freed separately.
			std::free(out);
			return bytes;
		}

		class DataServerPhotos : public ::testing::Test
		{
		protected:
			DataServerPhotos() : S(MakeService())
			{
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body);
				Id = c.Next();
				Key = c.Next();
			}

			// Sends the picture as the raw body of a POST, while all parameters stay in the
			// target.
			Reply Upload(const std::string& target, std::string body)
			{
				Request r = Request::From("POST", target);
				r.Body = std::move(body);
				return S->Handle(r);
			}

			// Starts with '&', so it can only be appended to a target that already has parameters.
			std::string Session() const { return "&ik=" + Id + "&Uk=" + Key; }

			std::unique_ptr<Service> S;
			std::string Id, Key;
		};

		TEST_F(DataServerPhotos, APhotoPostKeepsThePictureItsSmallCopyAndAMessageWithThePhotoAttached)
		{
			// Both pictures are 4:3, so one shape check serves for both.
			for (const auto& [kind, picture] : {std::pair{"jpeg", Jpeg(800, 600)}, {"png", Pictures::Photo(5, 120, 90)}})
			{
				const Reply r = Upload("/MensajeNuevo?Tipo=FotoUnreal&ISIN=ES0113900J37&Plaza=55&Men=mi%20foto" + Session(), picture);
				ASSERT_EQ(r.Status, 200) << kind << " " << r.Error;
				EXPECT_EQ(r.Body, "1");
				// Nothing else posts in between, so the newest message is the one this upload
				// made.
				const std::optional<ForumMessageRecord> m = S->Data().NewestForumMessage();
				ASSERT_TRUE(m) << kind;
				EXPECT_EQ(m->Attachment, "10");
				EXPECT_EQ(m->Text, "mi foto");
				EXPECT_EQ(m->Isin, "ES0113900J37");
				EXPECT_EQ(std::to_string(m->UserId), Id);
				EXPECT_TRUE(Pictures::PlainName(m->Image)) << m->Image;
				// Served from both folders: the picture as sent, the small copy a PNG within its side.
				const Reply big = S->Handle(Post("/GrafUserMen/" + m->Image));
				// The large picture comes back byte for byte, not encoded again.
				EXPECT_EQ(big.Body, picture) << kind;
				const Reply small = S->Handle(Post("/GrafUserMenPeq/" + m->Image));
				ASSERT_EQ(small.Status, 200);
				// The small copy is a PNG even when a JPEG was sent.
				EXPECT_EQ(small.ContentType, "image/png");
				const std::optional<Pictures::Image> copy = Pictures::Decode(small.Body);
				ASSERT_TRUE(copy);
				EXPECT_LE(std::max(copy->Width, copy->Height), Pictures::SmallSide);
				// Compares the ratio without dividing: for 800 by 600 both sides are 2400, and a
				// copy of the same shape keeps them equal.
				EXPECT_EQ(copy->Width * 3, copy->Height * 4) << "the shape kept";
			}
			// The photos tab lists them.
			const Reply tab = S->Handle(Post("/ForoUnreal?Tipo=228&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=0"));
			EXPECT_EQ(tab.Status, 200);
			EXPECT_NE(tab.Body.find("mi foto"), std::string::npos);
		}

		TEST_F(DataServerPhotos, AShareLinkNamesAPageThatShowsThePicture)
		{
			const std::string picture = Jpeg(64, 32);
			// This route expects the word "Foto" as ISIN as well; the refusal test sends "Otro"
			// and gets 400.
			const Reply r = Upload("/ForoUnreal?Tipo=Foto&ISIN=Foto&Plaza=&Uk=" + Key + "&ik=" + Id, picture);
			ASSERT_EQ(r.Status, 200) << r.Error;
			const std::string prefix = S->OwnAddress() + "/FotoCompartida/";
			// rfind with position 0 looks only at the start of the text, so a result of 0 means
			// the body begins with the prefix.
			ASSERT_EQ(r.Body.rfind(prefix, 0), 0u) << r.Body;
			const std::string page = r.Body.substr(S->OwnAddress().size());
			const Reply shown = S->Handle(Post(page));
			ASSERT_EQ(shown.Status, 200);
			EXPECT_EQ(shown.ContentType, "text/html; charset=utf-8");
			// The folder part takes 16 characters and ".html" another 5, hence 21:
			// "/FotoCompartida/a.jpg.html" has 26, which leaves the 5 of "a.jpg".
			const std::string name = page.substr(std::string("/FotoCompartida/").size(), page.size() - 21);
			EXPECT_NE(shown.Body.find("src=\"/GrafUserMen/" + name + "\""), std::string::npos) << shown.Body;
			EXPECT_EQ(S->Handle(Post("/GrafUserMen/" + name)).Body, picture);
			// An unknown picture, a name without ".html" and an encoded step to the parent folder
			// all get 404.
			for (const std::string& bad :
			    std::vector<std::string>{"/FotoCompartida/nada.jpg.html", "/FotoCompartida/" + name, "/FotoCompartida/..%2Fx.html"})
				EXPECT_EQ(S->Handle(Post(bad)).Status, 404) << bad;
		}

		TEST_F(DataServerPhotos, BadUploadsAreRefusedAndStoreNothing)
		{
			const std::string good = Jpeg(16, 16);
			std::string tooLarge = good;
			// A valid picture padded with zero bytes to one byte over the limit, so that its size
			// is the reason to refuse it.
			tooLarge.resize(Pictures::MaxUploadBytes + 1, '\0');
			// Begins like a real JPEG but ends after a third of its bytes, so looking at the first
			// bytes alone would accept it.
			std::string cut = good.substr(0, good.size() / 3);
			const std::string post = "/MensajeNuevo?Tipo=FotoUnreal&ISIN=ES0113900J37&Plaza=55&Men=hola";
			const std::string link = "/ForoUnreal?Tipo=Foto&ISIN=Foto&Plaza=";
			// Session faults are tried with a good picture, and bad pictures with a valid session,
			// so each case has one reason to fail.
			struct Case
			{
				std::string Target;
				std::string Body;
				int Status;
			} const cases[] = {
			    {post + "&ik=" + Id + "&Uk=muerta", good, 403},
			    {post, good, 403},
			    {link + "&Uk=muerta&ik=" + Id, good, 403},
			    {"/MensajeNuevo?Tipo=FotoUnreal&ISIN=XX0000000000&Plaza=55&Men=hola" + Session(), good, 404},
			    {"/MensajeNuevo?Tipo=FotoUnreal&ISIN=Todos&Plaza=55&Men=hola" + Session(), good, 400},
			    {"/MensajeNuevo?Tipo=FotoUnreal&ISIN=ES0113900J37&Plaza=55&Men=" + Session(), good, 400},
			    {post + Session(), "", 400},
			    {post + Session(), "GIF89a not a picture", 400},
			    {post + Session(), cut, 400},
			    {post + Session(), tooLarge, 400},
			    {link + Session(), "<html>", 400},
			    {"/ForoUnreal?Tipo=Foto&ISIN=Otro&Plaza=" + Session(), good, 400},
			};
			const std::string before = S->Db().Dump();
			for (const Case& c : cases)
			{
				const Reply r = Upload(c.Target, c.Body);
				EXPECT_EQ(r.Status, c.Status) << c.Target << " body " << c.Body.size();
				EXPECT_EQ(r.Body, "0") << c.Target;
				EXPECT_FALSE(r.Error.empty()) << c.Target;
			}
			EXPECT_EQ(S->Db().Dump(), before);
		}

		TEST(DataServerPictures, DecodingRefusesPicturesBeyondTheSideLimit)
		{
			// MaxSide itself is still accepted; one pixel more is refused.
			EXPECT_TRUE(Pictures::Decode(Jpeg(Pictures::MaxSide, 8)));
			EXPECT_FALSE(Pictures::Decode(Jpeg(Pictures::MaxSide + 1, 8)));
			const Pictures::Image same = *Pictures::Decode(Jpeg(100, 50));
			// A picture already within the limit is not enlarged.
			EXPECT_EQ(Pictures::Smaller(same, 320).Width, 100);
			const Pictures::Image wide = Pictures::Smaller(*Pictures::Decode(Jpeg(1000, 10)), 320);
			EXPECT_EQ(wide.Width, 320);
			// 10 * 320 / 1000 is 3.2, which becomes 3 whole pixels.
			EXPECT_EQ(wide.Height, 3);
		}
	}
}
