// The platform's error envelope: {"error":{"code","message","request_id"}}.

export class ApiError extends Error {
  constructor(
    readonly status: number,
    readonly code: string,
    message: string,
  ) {
    super(message);
  }
}

export const badRequest = (code: string, message: string): ApiError =>
  new ApiError(400, code, message);
export const notFound = (code: string, message: string): ApiError =>
  new ApiError(404, code, message);
export const conflict = (code: string, message: string): ApiError =>
  new ApiError(409, code, message);
export const forbidden = (code: string, message: string): ApiError =>
  new ApiError(403, code, message);

export function envelope(code: string, message: string, requestId: string) {
  return { error: { code, message, request_id: requestId } };
}
