export interface DecodedImage {
  dataUrl: string;
  width: number;
  height: number;
}

// The account mapper turns this code into its "could not be read" message.
const unreadable = () => new Error('AVATAR_DATA_INVALID');

function readDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () =>
      typeof reader.result === 'string' ? resolve(reader.result) : reject(unreadable());
    reader.onerror = () => reject(unreadable());
    reader.readAsDataURL(file);
  });
}

function decodedSize(dataUrl: string): Promise<{ width: number; height: number }> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve({ width: image.naturalWidth, height: image.naturalHeight });
    image.onerror = () => reject(unreadable());
    image.src = dataUrl;
  });
}

/** Reads a picture file as a data URL and decodes it to learn its size in pixels. */
export async function readImageFile(file: File): Promise<DecodedImage> {
  const dataUrl = await readDataUrl(file);
  return { dataUrl, ...(await decodedSize(dataUrl)) };
}
