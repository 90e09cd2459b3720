// What a profile picture must be before it is uploaded.

export const avatarAccept = 'image/png,image/jpeg';
const avatarTypes = ['image/png', 'image/jpeg'];
const maxAvatarBytes = 5 * 1024 * 1024;
const minAvatarPixels = 32;
const maxAvatarPixels = 4096;

export const avatarTypeText = 'Bitte wähle ein PNG- oder JPEG-Bild aus.';
export const avatarSizeText = 'Das Profilbild darf höchstens 5 MiB groß sein.';
export const avatarDimensionsText = 'Das Profilbild muss zwischen 32 und 4096 Pixel groß sein.';

/** Why a chosen file cannot be a profile picture, judged by its type and size; null when it can. */
export function avatarFileProblem(file: { type: string; size: number }): string | null {
  if (!avatarTypes.includes(file.type)) return avatarTypeText;
  if (file.size > maxAvatarBytes) return avatarSizeText;
  return null;
}

/** Why a decoded picture's size does not fit; null when it does. */
export function avatarDimensionsProblem(width: number, height: number): string | null {
  const fits = (pixels: number) => pixels >= minAvatarPixels && pixels <= maxAvatarPixels;
  return fits(width) && fits(height) ? null : avatarDimensionsText;
}
